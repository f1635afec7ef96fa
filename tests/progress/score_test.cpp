#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/ui/ui_text.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "progress_fixture.h"

namespace boltsquad {
namespace {

using namespace boltsquad::testing;

// The start money of 250 differs on purpose from the 300 a new record holds, so a test can tell
// which of the two the counter took.
constexpr const char* Balance = R"({"_moneyCount": 250, "_levels": [
    {"_lvlID": 1, "_reward": 150}, {"_lvlID": 2, "_reward": 250}, {"_lvlID": 3, "_reward": 400}]})";

// A scene with the store, the money counter and its label, over a balance asset of 250.
class ScoreTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        UseLevelConfig(Balance);
    }
    void Build() {
        store = &CreateObject(engine, "store").AddComponent<SaveLoadSystem>();
        auto& object = CreateObject(engine, "score");
        label = &object.AddComponent<Text>("label");
        score = &object.AddComponent<Score>();
        score->SetScoreText(label);
    }
    // Past the first frame (start money shown) and the load 0.05 s later.
    void Start() {
        Build();
        engine.StepSeconds(0.1f, Dt);
        ASSERT_TRUE(store->Loaded());
    }
    bool Saved() const { return fs::exists(SaveFile()); }

    SaveLoadSystem* store = nullptr;
    Score* score = nullptr;
    Text* label = nullptr;
};

TEST_F(ScoreTest, AFreshGameShowsTheBalanceStartMoney) {
    Start();
    EXPECT_EQ(score->Money(), 250);
    EXPECT_EQ(label->Value, "250");
    // The load replaced the record that the first frame wrote into.
    EXPECT_FALSE(store->Model.MoneyCountChanged);
    // The loaded record says 300, yet the counter keeps 250: with MoneyCountChanged unset, the
    // record's amount is not taken over.
    EXPECT_EQ(store->Model.MoneyCount, 300);
    EXPECT_FALSE(Saved());
}

// Without a save: the file holds that money already, and a save would end a fresh game's first
// start (a fighter bought, the game left and resumed) before its tutorial hears the record.
TEST_F(ScoreTest, ARecordWhoseMoneyChangedBringsItBackWithoutASave) {
    MainModel saved;
    saved.MoneyCountChanged = true;
    saved.MoneyCount = 1770;
    Data<MainModel>::SaveData(DataFolder::Path(engine), saved);
    Start();
    EXPECT_EQ(score->Money(), 1770);
    EXPECT_EQ(label->Value, "1770");
    EXPECT_EQ(store->Model.MoneyCount, 1770);
    EXPECT_TRUE(store->Model.FirstStart);
    EXPECT_TRUE(Data<MainModel>::LoadData(DataFolder::Path(engine)).FirstStart);
}

TEST_F(ScoreTest, OperationsOnTheMoney) {
    struct Case {
        const char* Name;
        int Start;
        std::function<int(Score&)> Op;  // answers the operation's result, or 0
        int Result;
        int Money;
        bool Changed;  // the after-change handler ran (MoneyCountChanged set)
        bool Saved;
    };
    const Case cases[] = {
        {"add", 100, [](Score& s) { return s.AddScoreValue(50), 0; }, 0, 150, true, true},
        {"add negative", 100, [](Score& s) { return s.AddScoreValue(-150), 0; }, 0, -50, true, true},
        {"add saturates", INT_MAX - 5, [](Score& s) { return s.AddScoreValue(100), 0; }, 0, INT_MAX, true,
         true},
        {"set", 100, [](Score& s) { return s.SetScoreValue(7), 0; }, 0, 7, true, true},
        {"set the same", 100, [](Score& s) { return s.SetScoreValue(100), 0; }, 0, 100, false, true},
        {"clear", 100, [](Score& s) { return s.ClearScore(), 0; }, 0, 0, true, true},
        {"take 100 of 250", 250, [](Score& s) { return s.GetScoreValue(100); }, 100, 150, true, false},
        {"take 100 of 50", 50, [](Score& s) { return s.GetScoreValue(100); }, 50, 0, true, false},
        {"take 100 of 0", 0, [](Score& s) { return s.GetScoreValue(100); }, 0, 0, false, false},
        {"buy 100 with 100", 100, [](Score& s) { return int(s.Buy(100)); }, 1, 0, true, false},
        {"buy 100 with 99", 99, [](Score& s) { return int(s.Buy(100)); }, 0, 99, false, false},
        {"sell", 10, [](Score& s) { return s.Sell(15), 0; }, 0, 25, true, false},
    };
    Build();
    engine.StepSeconds(0.1f, Dt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        score->SetScoreValue(c.Start);
        fs::remove(SaveFile());
        store->Model.MoneyCountChanged = false;
        store->Model.MoneyCount = -1;
        label->Value = "untouched";

        EXPECT_EQ(c.Op(*score), c.Result);
        EXPECT_EQ(score->Money(), c.Money);
        EXPECT_EQ(store->Model.MoneyCountChanged, c.Changed);
        if (c.Changed || c.Saved) {
            EXPECT_EQ(store->Model.MoneyCount, c.Money);
        }
        EXPECT_EQ(Saved(), c.Saved);
        if (c.Saved) {
            // The file as written (a load brings negative money to 0).
            EXPECT_EQ(DecodeMainModel(ReadWholeFile(SaveFile())).MoneyCount, c.Money);
        }
        // A refused purchase leaves the label as it was; every other operation shows the money.
        EXPECT_EQ(label->Value,
                  c.Name == std::string("buy 100 with 99") ? "untouched" : std::to_string(c.Money));
    }
}

TEST_F(ScoreTest, WithoutTheBalanceAssetTheMoneyStaysZero) {
    UseNoLevelConfig();
    Start();
    EXPECT_EQ(score->Money(), 0);
    EXPECT_EQ(label->Value, "0");
    EXPECT_FALSE(score->Config());
}

TEST_F(ScoreTest, AFailedSaveDuringAPaymentKeepsTheMoneyAndPlayGoesOn) {
    Start();
    std::ofstream(_folder / "plain-file") << "x";
    DataFolder::Set(engine, _folder / "plain-file" / "data");
    EXPECT_NO_THROW(score->AddScoreValue(10));
    EXPECT_EQ(score->Money(), 260);
    EXPECT_EQ(store->Model.MoneyCount, 260);
    EXPECT_TRUE(log.Contains("the progress was not saved"));
}

TEST_F(ScoreTest, ADisabledCounterNoLongerWritesTheRecord) {
    Start();
    score->SetEnabled(false);
    // Cleared after disabling, so only the sale could set it again, as it does for an enabled
    // counter.
    store->Model.MoneyCountChanged = false;
    score->Sell(5);
    EXPECT_FALSE(store->Model.MoneyCountChanged);
}

}  // namespace
}  // namespace boltsquad
