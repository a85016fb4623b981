/*
 * Checks the HTML log by reading the file back from disk while or after a LoggerHTML writes to it.
 * Constructing the logger creates the folder, opens the file, writes the header and registers it
 * with the LogManager, after which log_message reaches it like any other logger. The file itself
 * is borrowed from the platform layer's pool, so the tests also cover returning it and outliving
 * that layer. When no file can be opened the logger stays registered and drops its lines, while
 * other loggers still get them.
 */
#include "engine/core/LoggerHTML.h"
#include "engine/core/LogManager.h"
#include "engine/core/ovFile.h"
#include "support/PlatformFixture.h"
#include "support/ScopedWorkingFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvane;
using TestSupport::PlatformFixture;

namespace
{
// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This checks the shape of a time and not its validity; 29:59:69 would match too. HEADER uses it
// during start-up, so it has to be defined first.
const std::string TIME = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]";

// Regex-escapes fixed text so the expected file can be written out literally around the time stamps.
std::string literal(const std::string& text)
{
    // The set lists the characters with a meaning in a regex. In the replacement, $& stands for
    // the matched character, so "(" becomes "\(".
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

const std::string HEADER = literal("<html><head><title>Orvane Logger</title></head>\n"
                                   "<body bgcolor=\"#333333\">\n"
                                   "<font face=\"Kootenay\" color=\"#FFFFFF\">\n"
                                   "Orvane Logger <br/>\n"
                                   "Log started at: ") +
                           TIME + literal(" </font><br/><hr>");

std::string line(const std::string& colour, const std::string& text)
{
    return literal("<font color=\"" + colour + "\">") + TIME + literal(" - " + text + "</font><br />\n");
}

class LoggerHTMLFile : public PlatformFixture
{
protected:
    // The LogManager owns and deletes the logger; the fixture's manager goes last.
    LoggerHTML* make_logger(const std::string& folder) { return new LoggerHTML(folder); }
};
} // namespace

TEST_F(LoggerHTMLFile, WritesHeaderThenOneColouredLinePerMessageUnescaped)
{
    std::string folder = temp / "Murkhollow/logs/";
    LoggerHTML* logger_html = make_logger(folder);
    EXPECT_EQ(logger_html->get_path(), folder + "orvane_log.html");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The logger is still alive here, so the header has to reach the disk at once and not just
    // when the file is closed.
    EXPECT_TRUE(std::regex_match(read_all(logger_html->get_path()), std::regex(HEADER)));

    log_message(0, "bad");
    log_message(1, "careful");
    log_message(2, "Initialized GFX");
    log_message(3, "fourth");
    log_message(4, "Operative System: Linux");
    // Levels 0 to 4 have their own colours. Values on either side of that range must fall back to
    // the yellow of level 1 and not index outside a table.
    log_message(5, "beyond");
    log_message(-1, "below");
    log_message(2, "a < b & c > d");

    const std::string expected = HEADER + line("#FF0000", "bad") + line("#FFFF00", "careful") +
                                 line("#0088FF", "Initialized GFX") + line("#FFCC00", "fourth") +
                                 line("#d06c00", "Operative System: Linux") + line("#FFFF00", "beyond") +
                                 line("#FFFF00", "below") + line("#0088FF", "a < b & c > d");
    // regex_match has to cover the whole file, so a missing, extra or reordered line fails and not
    // just a wrong one.
    EXPECT_TRUE(std::regex_match(read_all(logger_html->get_path()), std::regex(expected)))
        << read_all(logger_html->get_path());
    // One is the fixture's recording logger, the other the HTML logger.
    EXPECT_EQ(log.get_loggers().size(), 2u);
}

TEST_F(LoggerHTMLFile, ASecondLoggerTruncatesTheFirstRunsLog)
{
    std::string folder = temp / "logs/";
    LoggerHTML* first = make_logger(folder);
    log_message(2, "from the first run");
    // Once removed, the logger is no longer the manager's to delete, so the test has to do it.
    log.remove_logger(first);
    delete first;
    EXPECT_NE(read_all(folder + "orvane_log.html").find("from the first run"), std::string::npos);

    make_logger(folder);
    // A match with the header alone proves that the first run's line is gone.
    EXPECT_TRUE(std::regex_match(read_all(folder + "orvane_log.html"), std::regex(HEADER)));
}

TEST_F(LoggerHTMLFile, EmptyFolderMeansTheWorkingFolder)
{
    LoggerHTML* logger_html = nullptr;
    {
        // The folder is switched for this block only. The logger's path stays relative, so the
        // file is read through temp afterwards.
        TestSupport::ScopedWorkingFolder inside(temp.path());
        logger_html = make_logger("");
        log_message(2, "here");
    }
    EXPECT_EQ(logger_html->get_path(), "orvane_log.html");
    EXPECT_NE(read_all(temp / "orvane_log.html").find("here"), std::string::npos);
}

TEST_F(LoggerHTMLFile, UnwritableFolderIsReportedAndLaterLinesAreLost)
{
    // A regular file with the folder's name makes it impossible to create anything beneath it.
    std::ofstream(temp / "blocker") << "x";
    make_logger(temp / "blocker/logs/");
    EXPECT_TRUE(logger.has("0:Error creating " + temp.path() + "blocker/"));
    EXPECT_TRUE(logger.has("0:Unable to open file " + temp.path() + "blocker/logs/orvane_log.html"));
    EXPECT_EQ(log.get_loggers().size(), 2u); // registered all the same
    log_message(2, "goes nowhere");
    EXPECT_TRUE(logger.has("2:goes nowhere"));
}

// Something other than a file at the log's path (a FIFO, read or not, or a device): the program starts without a
// log, says so on stderr, and writes nothing there, at start-up or later.
TEST_F(LoggerHTMLFile, ALogPathThatIsNoFileIsRefusedWithoutWaiting)
{
    struct Case
    {
        const char* what;
        bool fifo;
        bool read;
    } const cases[] = {
        {"a FIFO nobody reads", true, false},
        {"a FIFO someone reads", true, true},
        {"a link to a device", false, false},
    };
    // An open that waits on the FIFO would hang the whole test program: the alarm ends it as a failure instead.
    alarm(20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The row's index names the folder, giving each case a path that nothing has used yet.
        const std::string folder = temp / (std::to_string(&c - cases) + "/");
        std::filesystem::create_directories(folder);
        const std::string path = folder + "orvane_log.html";
        if (c.fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/null", path);
        // O_NONBLOCK lets the read end open while there is no writer. Once a reader exists,
        // opening the FIFO for writing can succeed, so a failed open is not enough to reject this
        // case; the kind of file has to be checked.
        const int reader = c.read ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        ASSERT_EQ(reader >= 0, c.read);

        testing::internal::CaptureStderr();
        LoggerHTML* logger_html = make_logger(folder);
        log_message(2, "goes nowhere");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "Orvane: running without a log file: " + path + ": it is not a regular file\n");
        EXPECT_TRUE(logger.has("0:Unable to open file " + path));
        EXPECT_TRUE(logger.has("2:goes nowhere"));
        if (reader >= 0)
        {
            char byte = 0;
            // Both 0, when no writer is left, and -1, when nothing is waiting, mean that no byte
            // arrived.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO's reader got a byte";
            ::close(reader);
        }
        // The FIFO must still be there and not have been replaced by a new log file.
        EXPECT_EQ(std::filesystem::is_fifo(path), c.fifo);
        log.remove_logger(logger_html);
        delete logger_html;
    }
    // Cancels the pending alarm, which would otherwise end a later test.
    alarm(0);
}

TEST_F(LoggerHTMLFile, BorrowsOnePooledFileAndGivesItBack)
{
    LoggerHTML* logger_html = make_logger(temp.path());
    ASSERT_EQ(os.get_file_pool().size(), 1u);
    // The pool keeps the file object after it is given back, so this pointer can still be checked
    // once the logger is deleted.
    ovFile* file = os.get_file_pool().front();
    EXPECT_FALSE(file->free);
    log.remove_logger(logger_html);
    delete logger_html;
    EXPECT_TRUE(file->free);
    EXPECT_TRUE(file->get_listeners().size() == 1u); // only the operating system still listens
}

// The platform object must die before the manager here, so the test declares its own objects in
// place of the fixture. temp comes first and is thus destroyed last.
TEST(LoggerHTMLLifetime, OutlivesThePlatformLayerWithoutTouchingItsFile)
{
    TestSupport::TempFolder temp;
    LogManager log;
    LoggerHTML* logger_html = nullptr;
    {
        OperativeSystem_Linux os;
        logger_html = new LoggerHTML(temp.path());
        log_message(2, "before");
    }
    // The platform layer goes before the log at shut-down: the logger forgets its file and drops lines.
    log_message(2, "after");
    std::string text = read_all(temp / "orvane_log.html");
    EXPECT_NE(text.find("before"), std::string::npos);
    EXPECT_EQ(text.find("after"), std::string::npos);
    // The link between logger and platform must be cut from this side too, or the logger would
    // keep a pointer to a destroyed object.
    EXPECT_EQ(logger_html->get_listeners().size(), 0u);
}
