// The callers of the cloud interface: what the profile and the achievements upload, remove, list and download, in
// which order, and that with the null interface the save folder ends up exactly as without any.
#include "ProfileFixture.h"
#include "engine/graphics/ovImage.h"
#include "game/data/LittleEndianWriter.h"
#include "game/play/Achievements.h"
#include "game/play/CloudAPI.h"
#include "support/RecordingCloud.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Murkhollow;
using namespace ProfileTesting;

namespace
{
// Screen captures are plain grey images, so every save has its preview.
class CloudTestGfx : public RecordingGfx
{
public:
    // Ignores the scene and answers every capture with a new image of one colour in the size asked
    // for, so a save in these tests has a picture to write as its .thumb file.
    Orvane::ovImage* grab_screen_image(int width, int height) override
    {
        auto* image = new Orvane::ovImage();
        image->create(width, height, false);
        image->fill(Orvane::Color(90, 90, 90, 255));
        return image;
    }
};

// A save file holding only the header the slot scan reads.
void write_save_header(const std::string& path, const std::string& date, const std::string& hero_name)
{
    // The order of these writes is the format: version, date, hero name, then ten integers. If the
    // header that the slot scan reads changes, this has to change with it.
    LittleEndianWriter out;
    out.write_int32(Profile::SAVE_VERSION);
    out.write_string(date);
    out.write_string(hero_name);
    // The play time is a float in the profile, but four zero bytes are also 0.0f, so an integer 0
    // serves.
    for (int32_t value : {4, 0})
        out.write_int32(value); // level, then the play time's bytes
    for (int32_t value : {0, 0, int32_t(Difficulty_Normal), 0, 0, 1, 1, int32_t(HeroClass_Warrior)})
        out.write_int32(value);
    write_bytes(path, out.get_bytes());
}

// The recorded calls are compared for the first two kinds, the files left in the save folder for
// the last two.
enum class CloudKind
{
    Recording,   // a recording interface that is available
    Unavailable, // a recording interface that says it is not available
    Null,        // the interface the game ships
    None,        // no interface at all
};

// Runs a table of cases, each as a pair of steps on this fixture. run() builds the cloud and the
// achievements for one pass, and leave() takes them down again, while the profile and the dungeon
// live on from one pass to the next.
class ProfileCloudTest : public ProfileFixture
{
protected:
    using Step = std::function<void(ProfileCloudTest&)>;
    struct Case
    {
        const char* name;
        Step arrange; // its calls are not counted
        Step act;
        // The calls of a pass with an available interface. The list for an unavailable one is
        // derived from it by keeping the set_user entries.
        std::vector<std::string> expected; // "<folder>" stands for the save folder
        // What the case leaves behind, told whether the recording interface was there and available.
        std::function<void(ProfileCloudTest&, bool)> check;
    };
    struct Outcome
    {
        // Stays empty when the pass has no recording interface.
        std::vector<std::string> calls;
        std::vector<std::string> files; // "name size", sorted
    };

    // This body runs before the base destructor, so the profile still exists when leave() unbinds
    // the user from it. After a finished run() there is nothing left to undo and the call is
    // harmless.
    ~ProfileCloudTest() override { leave(); }

    Outcome run(const Case& c, CloudKind kind, const std::string& name)
    {
        // Every pass gets an empty folder under its own name, so files of an earlier pass cannot
        // show up in its listing.
        run_folder = temp / name;
        std::filesystem::create_directories(run_folder);
        remote_folder = temp / (name + "_remote");
        std::filesystem::create_directories(remote_folder);
        profile->save_folder = run_folder;
        if (kind == CloudKind::Recording || kind == CloudKind::Unavailable)
        {
            // The unique_ptr owns the object; `recording` is a second, typed pointer to it and is
            // valid only as long as `cloud` holds it.
            recording = new TestSupport::RecordingCloud();
            recording->available = kind == CloudKind::Recording;
            recording->remote_folder = remote_folder;
            cloud.reset(recording);
        }
        else if (kind == CloudKind::Null)
        {
            cloud = std::make_unique<CloudAPI>();
        }
        // Built after the cloud, because its constructor already loads. The calls of that load go
        // to this pass's interface and are cleared together with those of the arrangement.
        achievements = std::make_unique<Achievements>(run_folder + "/stats.sav");
        c.arrange(*this);
        if (recording != nullptr)
        {
            recording->calls.clear();
            recording->pending.clear(); // the downloads of what the arrangement made and let go
        }
        c.act(*this);

        Outcome outcome;
        if (recording != nullptr)
        {
            for (std::string call : recording->calls)
            {
                // The folder differs in every pass, so it is replaced before comparing: "remove"
                // followed by the full path of ghosts.sav becomes "remove <folder>/ghosts.sav".
                // The search restarts from the front and ends because the replacement does not
                // contain the folder.
                for (size_t at = call.find(run_folder); at != std::string::npos; at = call.find(run_folder))
                    call.replace(at, run_folder.size(), "<folder>");
                outcome.calls.push_back(call);
            }
        }
        // Taken before the check, which may finish downloads and so add or change files.
        for (const auto& entry : std::filesystem::directory_iterator(run_folder))
            outcome.files.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
        // A directory iterator gives no fixed order, so two equal folders could otherwise compare
        // as different.
        std::sort(outcome.files.begin(), outcome.files.end());
        if (c.check)
            c.check(*this, kind == CloudKind::Recording);
        // Comes after the check, which still uses the achievements and the recorder.
        leave();
        return outcome;
    }

    // What one run made goes, the profile's bound user included.
    void leave()
    {
        // Waiting downloads go first, so that none can end and report to achievements that are
        // already destroyed.
        if (recording != nullptr)
            recording->pending.clear();
        if (user != nullptr)
        {
            // The profile lets go of the user before this fixture gives up its own reference to
            // it.
            profile->set_user(nullptr);
            user->release();
            user = nullptr;
        }
        achievements.reset();
        cloud.reset();
        // The object went with `cloud`. Without this the null tests in the next pass would take
        // the dangling pointer for a live recorder.
        recording = nullptr;
    }

    // A game on one bare 3 x 3 floor, saved in the slot "hero".
    void start_game()
    {
        // The last argument is the slot, which is why the expected calls name hero.save and
        // hero.thumb.
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, "Plain", "hero");
        profile->current_floor = 0;
        auto* floor = new FloorDescriptor();
        floor->theme_name = "mansion";
        // The size and the grid must agree, since code that walks a floor indexes the grid by its
        // size.
        floor->size = Orvane::Vector2<int>(3, 3);
        floor->grid.assign(3, 3);
        dungeon.floors.push_back(floor);
        dungeon.location = database.find_dungeon("mansion");
    }

    // The steps are the fixture's own, so that they reach the profile and the content.
    static std::vector<Case> cases()
    {
        // run() calls both steps without testing them, and an empty std::function would throw, so
        // a case with nothing to arrange needs this. `check` is tested first and may be null.
        const Step nothing = [](ProfileCloudTest&) {};
        return {
            {"a new profile lists the remote files",
             nothing,
             [](ProfileCloudTest& t)
             {
                 // The constructor itself does the listing: the assignment after it only sets a
                 // field. The new profile also stays in the fixture for the passes that follow.
                 t.profile = std::make_unique<Profile>();
                 t.profile->save_folder = t.run_folder;
             },
             {"list_files"},
             nullptr},
            {"a bound user is told to the cloud, then the achievements are fetched and the files listed",
             [](ProfileCloudTest& t)
             {
                 // Kept in the fixture and not in the step, so that leave() can unbind and release
                 // it.
                 t.user = new Orvane::Reference();
                 t.user->name = "player";
             },
             [](ProfileCloudTest& t) { t.profile->set_user(t.user); },
             {"set_user player", "download stats.sav -> <folder>/stats.sav", "list_files"},
             nullptr},
            {"a save uploads the save, then its preview",
             [](ProfileCloudTest& t) { t.start_game(); },
             [](ProfileCloudTest& t) { ASSERT_TRUE(t.profile->save_game()); },
             {"upload <folder>/hero.save 17 hero.save", "upload <folder>/hero.thumb 17 hero.thumb"},
             nullptr},
            {"a deleted save removes both remote files",
             [](ProfileCloudTest& t)
             {
                 t.start_game();
                 // The save belongs to the arrangement, so its two uploads are dropped and only
                 // the removals count. A failed ASSERT here ends just this lambda; run() still
                 // goes on to the next step.
                 ASSERT_TRUE(t.profile->save_game());
             },
             [](ProfileCloudTest& t) { t.profile->delete_save(); },
             {"remove hero.save", "remove hero.thumb"},
             nullptr},
            {"a ghost written is uploaded; the last ghost taken removes the file by its local path",
             [](ProfileCloudTest& t) { t.start_game(); },
             [](ProfileCloudTest& t)
             {
                 t.profile->record_ghost(t.profile->hero);
                 // take_ghost hands the object over, so the step deletes it.
                 delete t.profile->take_ghost(true);
             },
             {"upload <folder>/ghosts.sav 17 ghosts.sav", "remove <folder>/ghosts.sav"},
             nullptr},
            {"the achievements upload when saved and download when loaded",
             [](ProfileCloudTest& t)
             {
                 // The local file knows only the door and the remote one only the quest, so the
                 // state after a load tells which of the two was read.
                 t.achievements->increment(Achievement_UnlockDoor);
                 ASSERT_TRUE(t.achievements->save());
                 // The remote copy knows a quest completed, the local one does not.
                 Achievements remote(t.remote_folder + "/stats.sav");
                 remote.increment(Achievement_CompleteQuest);
                 ASSERT_TRUE(remote.save());
                 // Makes the pass's own object the shared instance again after a second one was
                 // built, and before that one goes out of scope.
                 Achievements::instance = t.achievements.get();
             },
             [](ProfileCloudTest& t)
             {
                 ASSERT_TRUE(t.achievements->save());
                 t.achievements->load();
             },
             {"upload <folder>/stats.sav 18 stats.sav", "download stats.sav -> <folder>/stats.sav"},
             [](ProfileCloudTest& t, bool available)
             {
                 if (available)
                 {
                     // With a download under way, load() has dropped the old state but not read
                     // the file yet, so even the door saved a moment ago counts as locked.
                     EXPECT_FALSE(t.achievements->is_unlocked(Achievement_UnlockDoor)) << "nothing read before it ends";
                     t.recording->finish_downloads();
                 }
                 // After the download the remote file has replaced the local one whole: quest yes,
                 // door no. In the other passes the local file was read: quest no, door yes.
                 EXPECT_EQ(t.achievements->is_unlocked(Achievement_CompleteQuest), available);
                 EXPECT_EQ(t.achievements->is_unlocked(Achievement_UnlockDoor), !available);
             }},
            {"a listing with a newer remote save fetches it and its preview, and the slots list it first",
             [](ProfileCloudTest& t)
             {
                 write_save_header(t.run_folder + "/old.save", "2020/01/01 10:00:00", "Old");
                 write_save_header(t.remote_folder + "/new.save", "2024/05/06 10:00:00", "New");
                 write_bytes(t.remote_folder + "/new.thumb", std::vector<uint8_t>(16, 7));
                 // Two of the four names must lead to no download: one has a foreign extension,
                 // the other would leave the save folder.
                 if (t.recording != nullptr)
                     t.recording->files = {CloudFile{"new.save", 0, 0}, CloudFile{"new.thumb", 0, 0},
                                           CloudFile{"notes.txt", 0, 0}, CloudFile{"../escape.save", 0, 0}};
                 // Fills the slot list with "old" beforehand, so that a scan made too early during
                 // the listing could be told from none.
                 t.profile->scan_save_slots();
             },
             [](ProfileCloudTest& t)
             {
                 t.profile->list_cloud_files();
                 if (t.recording != nullptr)
                 {
                     // Also holds for the unavailable recorder, which has no download waiting, so
                     // finishing them changes nothing.
                     EXPECT_EQ(t.listed_slots(), std::vector<std::string>{"old"}) << "no scan before the last download";
                     t.recording->finish_downloads();
                 }
             },
             {"list_files", "download new.save -> <folder>/new.save", "download new.thumb -> <folder>/new.thumb"},
             [](ProfileCloudTest& t, bool available)
             {
                 const std::vector<std::string> expected =
                     available ? std::vector<std::string>{"new", "old"} : std::vector<std::string>{"old"};
                 EXPECT_EQ(t.listed_slots(), expected);
             }},
        };
    }

    // Keeps the profile's own order, so a comparison also checks that the newest save comes first.
    std::vector<std::string> listed_slots() const
    {
        std::vector<std::string> names;
        for (const SaveSlotInfo* info : profile->save_slots)
            names.push_back(info->slot_name);
        return names;
    }

    CloudTestGfx gfx;
    std::unique_ptr<CloudAPI> cloud;
    TestSupport::RecordingCloud* recording = nullptr; // the cloud, when it records
    std::unique_ptr<Achievements> achievements;
    // Holds a reference of this fixture's own, given up in leave().
    Orvane::Reference* user = nullptr;
    std::string run_folder;
    std::string remote_folder;
};
} // namespace

TEST_F(ProfileCloudTest, EveryCallerKeepsTheProtocolAndTheNullInterfaceChangesNothingOnDisk)
{
    int index = 0;
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.name);
        // Counted once per case; the suffix then keeps the folders of its four passes apart.
        const std::string name = "case" + std::to_string(index++);
        EXPECT_EQ(run(c, CloudKind::Recording, name + "_recording").calls, c.expected);

        std::vector<std::string> set_user_only;
        // Keeps the entries that begin with "set_user". For the bound user three calls shrink to
        // one; for the other cases the list is empty.
        std::copy_if(c.expected.begin(), c.expected.end(), std::back_inserter(set_user_only),
                     [](const std::string& call) { return call.rfind("set_user", 0) == 0; });
        EXPECT_EQ(run(c, CloudKind::Unavailable, name + "_unavailable").calls, set_user_only)
            << "an unavailable interface is only told the user";

        // Names and sizes are compared, not contents, because a save carries its date and the two
        // passes run one after the other.
        const std::vector<std::string> with_null = run(c, CloudKind::Null, name + "_null").files;
        EXPECT_EQ(with_null, run(c, CloudKind::None, name + "_none").files);
    }
}

TEST_F(ProfileCloudTest, ARefusedDownloadStillEndsTheListingAndTheAchievementsReadTheirFile)
{
    // A cloud that lists a save but refuses every download.
    class RefusingCloud : public TestSupport::RecordingCloud
    {
    public:
        bool download(const std::string& remote, const std::string& local, const DownloadDone& done) override
        {
            // The base class records the call and queues the download; clearing the queue means
            // `done` is never run, so the false returned is all the caller gets.
            RecordingCloud::download(remote, local, done);
            pending.clear();
            return false;
        }
    };
    RefusingCloud refusing;
    const std::string folder_path = temp / "refused";
    std::filesystem::create_directories(folder_path);
    profile->save_folder = folder_path;
    write_save_header(folder_path + "/kept.save", "2021/01/01 10:00:00", "Kept");
    refusing.files = {CloudFile{"lost.save", 0, 0}};
    profile->list_cloud_files();
    // The refused download must be taken off the count again, or the scan that waits for the last
    // one would never come.
    EXPECT_EQ(profile->pending_downloads, 0);
    EXPECT_EQ(listed_slots(), std::vector<std::string>{"kept"}) << "the slots were scanned all the same";

    {
        // A scope of its own, so that this object is finished with the file before the second one
        // reads it. There is no explicit save().
        Achievements local(folder_path + "/stats.sav");
        local.increment(Achievement_UnlockDoor);
    }
    Achievements achievements(folder_path + "/stats.sav");
    EXPECT_TRUE(achievements.is_unlocked(Achievement_UnlockDoor)) << "the local file was read at once";
}
