# mkh_unity_batches(<target>): with MKH_UNITY_BUILD on, compiles the target's sources in batches of about eight,
# each batch as one unit; most of a small file's compile is the headers it shares with its neighbours.
# Batches are made per folder: the files of one folder, in order of name, are split into as few batches of at most
# eight as they fit in (UNITY_BUILD_MODE GROUP). CMake's plain BATCH mode would cut the target's whole list every
# eight files: about as fast (the same count of units, give or take one per folder), but a file added to one folder
# would shift the batches of every folder after it, and with them which files share a unit. Here it shifts only
# its own folder's. A source already marked SKIP_UNITY_BUILD_INCLUSION is left out and compiled alone.
# What one file of a batch declares at file scope is seen by the files after it (see tests/CMakeLists.txt): names
# in an anonymous namespace or static must be the file's own, `using namespace` stays inside functions or
# namespaces, and a file that must include X11's headers, whose macros break the rest, is compiled alone.
function(mkh_unity_batches target)
    if(NOT MKH_UNITY_BUILD)
        return()
    endif()
    set(batch_size 8)
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    set(folders "")
    foreach(source ${sources})
        get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(skip OR NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(folder ${source} DIRECTORY)
        file(RELATIVE_PATH folder_name ${target_dir} ${folder})
        if(folder_name STREQUAL "")
            set(folder_name top)
        endif()
        string(MAKE_C_IDENTIFIER "${folder_name}" key)
        if(NOT key IN_LIST folders)
            list(APPEND folders ${key})
        endif()
        list(APPEND files_${key} ${source})
    endforeach()
    foreach(key ${folders})
        list(REMOVE_DUPLICATES files_${key})
        list(SORT files_${key})
        list(LENGTH files_${key} count)
        math(EXPR batches "(${count} + ${batch_size} - 1) / ${batch_size}")
        set(index 0)
        foreach(source ${files_${key}})
            # Batches of near equal size: ten files make two of five rather than one of eight and one of two.
            math(EXPR batch "${index} * ${batches} / ${count}")
            set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_${key}_${batch})
            math(EXPR index "${index} + 1")
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # g++'s warning is meant for types of a header; in a batch every file's own types count as one. (clang, which
    # builds the fuzz harnesses, has no such warning and would warn of the unknown option.)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
