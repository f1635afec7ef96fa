#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "progress_fixture.h"

namespace boltsquad {
namespace {

using namespace boltsquad::testing;

// Both components are added while the fixture is constructed, before SetUp gives the engine its
// data folder. That works because the store asks for the folder when it reads or writes, not when
// it is added.
class SaveLoadSystemTest : public ProgressTest {
protected:
    SaveLoadSystem& store = CreateObject(engine, "store").AddComponent<SaveLoadSystem>();
    LoadedListener& listener = CreateObject(engine, "listener").AddComponent<LoadedListener>();
};

TEST_F(SaveLoadSystemTest, FirstStartWithoutASaveFile) {
    // Three frames last 0.05 s in all, but the delay counts from the first one, so only 2/60 s,
    // about 0.033 s, has passed.
    engine.StepFrames(3, Dt);  // 0.05 s after the first frame is not yet over
    EXPECT_TRUE(listener.Heard.empty());
    EXPECT_FALSE(store.Loaded());
    engine.StepSeconds(0.05f, Dt);
    ASSERT_EQ(listener.Heard.size(), 1u);
    EXPECT_TRUE(log.Contains("Data not found"));
    const MainModel& m = *listener.Heard[0];
    // Listeners get the address of the store's own record, not a copy, so their edits reach the
    // next save.
    EXPECT_EQ(&m, &store.Model);
    EXPECT_TRUE(m.FirstStart);
    EXPECT_EQ(m.MoneyCount, 300);
    EXPECT_FALSE(m.MoneyCountChanged);
    EXPECT_EQ(m.Level, 1);
    EXPECT_TRUE(m.BotModels.Empty());
    engine.StepSeconds(1, Dt);
    EXPECT_EQ(listener.Heard.size(), 1u);  // once per start of the scene
}

TEST_F(SaveLoadSystemTest, TheFirstSaveStoresFirstStartFalse) {
    ASSERT_TRUE(store.Model.FirstStart);
    store.Model.MoneyCount = 420;
    // No frame has run, so nothing is loaded yet. An explicit Save writes all the same, unlike the
    // save on leaving, which waits for the load.
    store.Save();
    EXPECT_FALSE(store.Model.FirstStart);
    MainModel onDisk = Data<MainModel>::LoadData(DataFolder::Path(engine));
    EXPECT_FALSE(onDisk.FirstStart);
    EXPECT_EQ(onDisk.MoneyCount, 420);
}

TEST_F(SaveLoadSystemTest, ClearDataLeavesModelUntilTheNextLoad) {
    store.Model.Level = 2;
    store.Model.MoneyCount = 999;
    store.Model.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 3));
    store.Save();

    // Only the file goes back to the start values. The running scene keeps level 2, its money and
    // its fighter.
    store.ClearData();
    EXPECT_TRUE(log.Contains("Clearing data complete"));
    EXPECT_EQ(store.Model.Level, 2);
    EXPECT_EQ(store.Model.MoneyCount, 999);
    EXPECT_EQ(store.Model.BotModels.Count(), 1u);
    MainModel reset = Data<MainModel>::LoadData(DataFolder::Path(engine));
    EXPECT_TRUE(reset.FirstStart);
    EXPECT_EQ(reset.Level, 1);
    EXPECT_EQ(reset.MoneyCount, 300);
    EXPECT_TRUE(reset.BotModels.Empty());

    // A save before the next start writes the old values back over the reset file.
    store.Save();
    EXPECT_EQ(Data<MainModel>::LoadData(DataFolder::Path(engine)).Level, 2);
}

TEST_F(SaveLoadSystemTest, ALevelAboveTheLastPlaysTheLastWithAWarning) {
    MainModel saved;
    saved.FirstStart = false;
    saved.Level = 7;
    saved.MoneyCount = 1234;
    // The file has to be in place before the first step, because the load happens once, shortly
    // after the first frame.
    Data<MainModel>::SaveData(DataFolder::Path(engine), saved);
    engine.StepSeconds(0.1f, Dt);
    ASSERT_EQ(listener.Heard.size(), 1u);
    EXPECT_EQ(store.Model.Level, 3);
    EXPECT_EQ(store.Model.MoneyCount, 1234);  // the money is kept
    EXPECT_TRUE(log.Contains("saved level 7"));
}

TEST_F(SaveLoadSystemTest, ASecondStoreRemovesItselfAndAnnouncesNothing) {
    auto& second = CreateObject(engine, "second");
    second.AddComponent<SaveLoadSystem>();
    // The handle turns false once the object is destroyed. The plain reference would dangle after
    // the step, so it is not used again.
    Handle<SceneObject> secondObject(second);
    engine.StepSeconds(0.2f, Dt);
    EXPECT_EQ(SaveLoadSystem::Instance(engine), &store);
    EXPECT_EQ(listener.Heard.size(), 1u);
    EXPECT_FALSE(secondObject);
}

TEST_F(SaveLoadSystemTest, AFailedWriteReachesTheCaller) {
    // A data folder below a regular file can never be created, whoever runs the test.
    std::ofstream(_folder / "plain-file") << "x";
    // Save and ClearData pass the failure on as an exception, while TrySave turns it into false
    // and a log line.
    DataFolder::Set(engine, _folder / "plain-file" / "data");
    EXPECT_THROW(store.Save(), std::exception);
    EXPECT_FALSE(store.TrySave());
    EXPECT_TRUE(log.Contains("the progress was not saved"));
    EXPECT_THROW(store.ClearData(), std::exception);
    // The completion message may appear only after the write has succeeded.
    EXPECT_FALSE(log.Contains("Clearing data complete"));
}

// The ID is written to the field afterwards and may be a fraction such as 5.5. Add the fighter
// under the same number, since SanitiseLoaded changes an ID that differs from its key.
std::shared_ptr<BotModel> Fighter(double id, PlaceID place) {
    auto bot = std::make_shared<BotModel>(0, BotRang::slave, WeaponID::laser, place, 1);
    bot->ID = id;
    return bot;
}

// Each plain field differs from its start value, yet all are valid: level 2 lies within 1 to 3 and
// the only leader comes first. Loading it therefore calls for no repair.
MainModel SavedProgress() {
    MainModel m;
    m.FirstStart = false;
    m.MoneyCount = 700;
    m.MoneyCountChanged = true;
    m.Level = 2;
    m.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 1));
    return m;
}

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the player built reaches the file when the game is left, paused or quit.
TEST_F(SaveLoadSystemTest, LeavingTheGameKeepsWhatWasBuiltSinceTheLastSave) {
    engine.StepSeconds(0.1f, Dt);
    ASSERT_TRUE(store.Loaded());
    store.Model.BotModels.Add(5.5, Fighter(5.5, {0, 0, 2}));
    store.Model.MoneyCount = 200;
    engine.NotifyQuit();
    MainModel onDisk = Data<MainModel>::LoadData(DataFolder::Path(engine));
    EXPECT_EQ(onDisk.BotModels.Count(), 1u);
    EXPECT_EQ(onDisk.MoneyCount, 200);
    EXPECT_TRUE(onDisk.FirstStart);  // only play's own save points mark the first start as over
    EXPECT_TRUE(store.Model.FirstStart);

    // The quit has just written the record, so a further change is needed to give the pause
    // something new to write.
    store.Model.BotModels.Add(6.5, Fighter(6.5, {0, 0, 1}));
    engine.NotifyPause(false);  // coming back writes nothing
    EXPECT_EQ(Data<MainModel>::LoadData(DataFolder::Path(engine)).BotModels.Count(), 1u);
    engine.NotifyPause(true);
    EXPECT_EQ(Data<MainModel>::LoadData(DataFolder::Path(engine)).BotModels.Count(), 2u);
}

TEST_F(SaveLoadSystemTest, LeavingBeforeTheLoadOrAfterAResetWritesNothing) {
    Data<MainModel>::SaveData(DataFolder::Path(engine), SavedProgress());
    const std::string saved = FileBytes(SaveFile());
    // Two frames put the clock 1/60 s past the first, short of the 0.05 s delay, so the load has
    // not run.
    engine.StepFrames(2, Dt);  // the stand-in record is not the player's progress
    store.Model.MoneyCount = 5;
    engine.NotifyPause(true);
    engine.NotifyQuit();
    EXPECT_EQ(FileBytes(SaveFile()), saved);

    engine.StepSeconds(0.1f, Dt);
    ASSERT_TRUE(store.Loaded());
    store.ClearData();  // as after the win of the last level
    // The model still holds level 2 and its leader here. Writing it on quit would undo the reset,
    // as an explicit Save after ClearData does.
    engine.NotifyQuit();
    MainModel after = Data<MainModel>::LoadData(DataFolder::Path(engine));
    EXPECT_TRUE(after.FirstStart);
    EXPECT_EQ(after.Level, 1);
    EXPECT_TRUE(after.BotModels.Empty());
}

TEST_F(SaveLoadSystemTest, LeavingWithNothingNewLeavesTheFileAlone) {
    Data<MainModel>::SaveData(DataFolder::Path(engine), SavedProgress());
    engine.StepSeconds(0.1f, Dt);
    ASSERT_TRUE(store.Loaded());
    // Another writer (the save tool) replaces the file meanwhile; this game changed nothing.
    MainModel imported = SavedProgress();
    imported.Level = 3;
    Data<MainModel>::SaveData(DataFolder::Path(engine), imported);
    // The store must judge by what it loaded itself. Compared with the file, its level 2 would
    // differ from the imported 3 and overwrite it.
    engine.NotifyQuit();
    EXPECT_EQ(Data<MainModel>::LoadData(DataFolder::Path(engine)).Level, 3);
}

TEST_F(SaveLoadSystemTest, AFailedWriteOnLeavingIsAWarning) {
    engine.StepSeconds(0.1f, Dt);
    // Without a change nothing would be written on leaving, and the failing folder would never be
    // tried.
    store.Model.MoneyCount = 1;
    std::ofstream(_folder / "plain-file") << "x";
    DataFolder::Set(engine, _folder / "plain-file" / "data");
    // Quitting has no caller that could handle the failure, so it ends in the log, as with
    // TrySave.
    EXPECT_NO_THROW(engine.NotifyQuit());
    EXPECT_TRUE(log.Contains("the progress was not saved"));
}

TEST(EventsNameKeys, TheKeyIsTheValueName) {
    const std::pair<EventsName, const char*> keys[] = {
        {EventsName::timeOver, "timeOver"},
        {EventsName::addScore, "addScore"},
        {EventsName::gridPointsCreated, "gridPointsCreated"},
        {EventsName::placeableOnBeginDrag, "placeableOnBeginDrag"},
        {EventsName::placeableOnEndDrag, "placeableOnEndDrag"},
        {EventsName::stage2, "stage2"},
        {EventsName::onArea1, "onArea1"},
        {EventsName::failed, "failed"},
        {EventsName::win, "win"},
        {EventsName::lose, "lose"},
        {EventsName::firstScoreDonate, "firstScoreDonate"},
        {EventsName::loaded, "loaded"},
    };
    // Ties each event to both its number and its name, so reordering the values or inserting one
    // between them fails here. The bound is the length of the table and must grow with it.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(static_cast<int>(keys[i].first), i);
        EXPECT_EQ(EventKey(keys[i].first), keys[i].second);
    }
}

TEST(EventsNameKeys, BroadcastsWithoutListenersDoNothing) {
    Engine engine;
    LogCapture log;
    BroadcastEvent<EventsName::gridPointsCreated>(engine);
    BroadcastEvent<EventsName::placeableOnBeginDrag>(engine);
    BroadcastEvent<EventsName::placeableOnEndDrag>(engine);
    // This event carries a position, and its argument too must be accepted when nobody listens.
    // The empty log shows that a missing listener is a normal case.
    BroadcastEvent<EventsName::onArea1>(engine, glm::vec3(1, 2, 3));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace boltsquad
