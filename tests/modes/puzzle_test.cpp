#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "puzzle_fixture.h"

namespace boltsquad::testing {
namespace {

bool AnyBlinking(PuzzleBoard& board) {
    return std::any_of(board.Places().begin(), board.Places().end(),
                       [](const Handle<PuzzleItemPlace>& p) { return p && p->IsPlaying(); });
}

struct DropCase {
    const char* Name;
    int Piece;
    // Where the piece's middle is let go: the middle of a place plus an offset, or a free point.
    int OverPlace;  // 0: the free point below
    glm::vec3 Offset;
    bool Locks;
    int Blinks;  // the place that blinks, 0 for none
};

// Where a piece is let go decides everything: its own place locks it (also while it touches a
// wrong neighbour, which then does not blink), a wrong place blinks and sends it home, the empty
// board sends it home without a blink.
TEST_F(PuzzleScene, WhereAPieceIsLetGoLocksItOrBlinksAWrongPlaceAndSendsItHome) {
    const DropCase cases[] = {
        {"own place", 5, 5, {0, 0, 0}, true, 0},
        {"own place touching a neighbour", 4, 4, {0.75f, 0, 0}, true, 0},
        {"wrong place", 1, 9, {0, 0, 0}, false, 9},
        {"empty board", 2, 0, {0, 0, 0}, false, 0},
    };
    for (const DropCase& c : cases) {
        PuzzleItem& piece = Piece(c.Piece);
        SceneObject* home = piece.PositionOnPanel();
        ASSERT_NE(home, nullptr) << c.Name;
        const glm::vec3 at = c.OverPlace ? Middle(Place(c.OverPlace).Object()) + c.Offset
                                         : glm::vec3(0, 50 + 6.6f, 0);  // above the board
        if (c.Name == std::string("own place touching a neighbour")) {
            Press(Middle(piece.Object()));
            MoveTo(at);
            ASSERT_TRUE(piece.IsOnFinalPosition()) << c.Name;
            ASSERT_NE(piece.LastItemPlace(), nullptr) << c.Name;  // the neighbour is under it too
            Release();
        } else {
            DragTo(c.Piece, at);
        }
        EXPECT_EQ(piece.Locked(), c.Locks) << c.Name;
        if (c.Blinks) EXPECT_TRUE(Place(c.Blinks).IsPlaying()) << c.Name;
        else EXPECT_FALSE(AnyBlinking(*board)) << c.Name;
        if (c.Locks) {
            EXPECT_EQ(piece.Object().Position(), Place(c.Piece).Object().Position() + glm::vec3(0, 0, -0.2f))
                << c.Name;
        } else {
            EXPECT_FALSE(piece.Volume()->Enabled()) << c.Name;  // hidden, no presses
            engine.StepSeconds(1.5f, PuzzleDt);
            EXPECT_EQ(piece.Object().Position(), home->Position()) << c.Name;
            EXPECT_TRUE(piece.Volume()->Enabled()) << c.Name;
        }
        engine.StepSeconds(5, PuzzleDt);  // every blink over
    }
}

// A piece dropped on a wrong place hides in the window: its visual shrinks to nothing until it
// glides home, then grows back.
TEST_F(PuzzleScene, AWrongDropHidesThePieceUntilItIsHome) {
    DragTo(3, Middle(Place(7).Object()));
    engine.StepSeconds(0.3f, PuzzleDt);
    EXPECT_NEAR(Piece(3).PieceAnimator()->Object().LocalScale().x, 0, 1e-4);
    engine.StepSeconds(1.2f, PuzzleDt);
    EXPECT_FLOAT_EQ(Piece(3).PieceAnimator()->Object().LocalScale().x, 1);
}

// The release reads the wrong place before it switches the piece's volume off: switching it off
// ends the contacts at once, which forgets the place.
TEST_F(PuzzleScene, AWrongDropBlinksThePlaceEvenThoughItsVolumeGoesOffFirst) {
    Press(Middle(Piece(6).Object()));
    MoveTo(Middle(Place(2).Object()));
    ASSERT_EQ(Piece(6).LastItemPlace(), &Place(2));
    Release();
    EXPECT_TRUE(Place(2).IsPlaying());
}

// A contact with a wrong place that ends while the piece still lies on its own place leaves it
// marked as on its own place: the drop locks.
TEST_F(PuzzleScene, TheEndOfAWrongContactDoesNotUnmarkThePiecesOwnPlace) {
    Press(Middle(Piece(8).Object()));
    MoveTo(Middle(Place(8).Object()) + glm::vec3(0.75f, 0, 0));
    ASSERT_TRUE(Piece(8).IsOnFinalPosition());
    ASSERT_EQ(Piece(8).LastItemPlace(), &Place(9));
    // The neighbour's volume goes away: its contact ends at once, between physics steps.
    Place(9).GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Piece(8).LastItemPlace(), nullptr);
    EXPECT_TRUE(Piece(8).IsOnFinalPosition());
    Release();
    EXPECT_TRUE(Piece(8).Locked());
}

// The grow-and-shrink steps by 0.011 up past 1.15 and down to 1, which in float steps ends near,
// not on, the size the piece had: it ends on that size exactly, whatever it was.
TEST_F(PuzzleScene, TheLockInGrowsAndShrinksAndEndsExactlyOnThePiecesSize) {
    const float starts[] = {1, 0.95f, 1.004f};
    for (int i = 0; i < 3; ++i) {
        const int id = i + 1;
        SceneObject& visual = Piece(id).PieceAnimator()->Object();
        const glm::vec3 start(starts[i], starts[i], 1);
        visual.SetLocalScale(start);
        DragTo(id, Middle(Place(id).Object()));
        ASSERT_TRUE(Piece(id).Locked()) << starts[i];
        float largest = 0;
        for (int frame = 0; frame < 120 && Piece(id).Scaling(); ++frame) {
            Frames(1);
            largest = std::max(largest, visual.LocalScale().x);
        }
        EXPECT_FALSE(Piece(id).Scaling()) << starts[i];
        EXPECT_GT(largest, 1.14f) << starts[i];
        EXPECT_EQ(visual.LocalScale(), start) << starts[i];
        EXPECT_EQ(Piece(id).Sprite()->SortingOrder, PuzzleItem::BaseSortingOrder) << starts[i];
        EXPECT_FALSE(Piece(id).Volume()->Enabled()) << starts[i];
    }
    EXPECT_NE(std::find(Audio::Started(engine).begin(), Audio::Started(engine).end(), Sounds::Merge),
              Audio::Started(engine).end());
}

TEST_F(PuzzleScene, AMoveWithNoTimeEndsInTheSameFrameAndGivesTheVolumeBack) {
    SceneObject& target = Place(5).Object();
    Piece(2).Volume()->SetEnabled(false);
    Piece(2).MoveItem(target, 0, false);
    EXPECT_EQ(Piece(2).Object().Position(), target.Position());
    EXPECT_FALSE(Piece(2).Gliding());
    EXPECT_TRUE(Piece(2).Volume()->Enabled());
    EXPECT_NE(Piece(2).PositionOnPanel(), &target);  // not saved
}

TEST_F(PuzzleScene, PausingTheGameMidDragOverItsOwnPlaceLocksThePiece) {
    Press(Middle(Piece(9).Object()));
    MoveTo(Middle(Place(9).Object()));
    engine.NotifyPause(true);
    EXPECT_TRUE(Piece(9).Locked());
    EXPECT_FALSE(Piece(9).IsOnDrag());
}

// Two blinks at once step the colour together, twice as fast, until the first one ends.
TEST_F(PuzzleScene, ABlinkStartedDuringAnotherChangesTheColourTwiceAsFast) {
    PuzzleItemPlace& place = Place(4);
    place.PlayAnimation();
    const float before = place.Sprite()->GetColour().x;
    Frames(10);
    const float alone = place.Sprite()->GetColour().x - before;
    EXPECT_NEAR(alone, 10 * PuzzleItemPlace::RedStep, 1e-4);
    place.PlayAnimation();
    Frames(1);  // the second one waits a frame, then starts from the place's own colour
    const float restart = place.Sprite()->GetColour().x;
    Frames(10);
    EXPECT_EQ(place.RunningBlinks(), 2);
    EXPECT_NEAR(place.Sprite()->GetColour().x - restart, 2 * alone, 1e-4);
}

TEST_F(PuzzleScene, APieceWithoutABurstAndAPlaceWithoutAPictureLogAndGoOn) {
    PuzzleItem& piece = Piece(7);
    piece.Init(7, Place(7), nullptr, piece.PieceSize());
    DragTo(7, Middle(Place(7).Object()));
    EXPECT_TRUE(piece.Locked());
    EXPECT_TRUE(log.Contains("PuzzleItem 7: no burst effect"));

    PuzzleItemPlace& bare = CreateObject(engine, "Bare").AddComponent<PuzzleItemPlace>();
    bare.Init(12);
    EXPECT_TRUE(log.Contains("PuzzleItemPlace 12: no picture"));
    bare.PlayAnimation();
    Frames(3);
    EXPECT_FALSE(bare.IsPlaying());
}

// Every piece in: "Complete" shows with a burst and a sound; another game deals them again.
TEST_F(PuzzleScene, AllNinePiecesInCompleteThePuzzleAndAnotherGameDealsThemAgain) {
    for (int id = 1; id <= 9; ++id) DragTo(id, Middle(Place(id).Object()));
    Frames(2);
    EXPECT_EQ(board->LockedCount(), 9);
    EXPECT_TRUE(board->Complete());
    SceneObject* panel = engine.Scene().FindByName("CompletePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(engine.Scene().FindByName("CompleteBurst")->GetComponent<ParticleEffect>()->IsPlaying());
    EXPECT_NE(std::find(Audio::Started(engine).begin(), Audio::Started(engine).end(), Sounds::StageCleared),
              Audio::Started(engine).end());

    engine.Scene().FindByName("PlayAgainButton")->GetComponent<Button>()->Click();
    engine.StepSeconds(2, PuzzleDt);
    EXPECT_FALSE(board->Complete());
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(board->GamesCompleted(), 1);
    for (int id = 1; id <= 9; ++id) {
        EXPECT_FALSE(Piece(id).Locked()) << id;
        EXPECT_TRUE(Piece(id).Volume()->Enabled()) << id;
        EXPECT_EQ(Piece(id).Object().Position(), Piece(id).PositionOnPanel()->Position()) << id;
    }
    DragTo(5, Middle(Place(5).Object()));
    EXPECT_TRUE(Piece(5).Locked());
}

// Without a mouse the finished picture's panel is played with the keyboard: the first Return
// presses "Play again", the one button on the screen, and a new game is dealt.
TEST_F(PuzzleScene, ReturnPlaysAgainOnceThePictureIsWhole) {
    for (int id = 1; id <= 9; ++id) DragTo(id, Middle(Place(id).Object()));
    Frames(2);
    ASSERT_TRUE(board->Complete());
    InputSystem& input = engine.System<InputSystem>();
    input.KeyDown("Return");
    Frames(1);
    input.KeyUp("Return");
    engine.StepSeconds(2, PuzzleDt);
    EXPECT_FALSE(board->Complete());
    EXPECT_EQ(board->GamesCompleted(), 1);
}

// The deal is shuffled from the game's seed: the same seed deals alike.
TEST_F(PuzzleScene, TheDealFollowsTheSeed) {
    auto deal = [](std::uint64_t seed) {
        Engine other;
        Random::Seed(other, seed);
        other.LoadScene(PuzzleSceneName);
        other.Step(PuzzleDt);
        std::vector<int> spots;
        const nlohmann::ordered_json dump = PuzzleDump(other);
        for (const auto& piece : dump["pieces"]) spots.push_back(piece["panelSpot"].get<int>());
        return spots;
    };
    const std::vector<int> a = deal(11), b = deal(11), c = deal(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PuzzleScene, TheDumpTellsPiecesPlacesAndCompletion) {
    Press(Middle(Piece(3).Object()));
    MoveTo(Middle(Place(6).Object()));
    nlohmann::ordered_json dump = PuzzleDump(engine);
    ASSERT_EQ(dump["pieces"].size(), 9u);
    EXPECT_EQ(dump["pieces"][2]["id"], 3);
    EXPECT_EQ(dump["pieces"][2]["onDrag"], true);
    EXPECT_EQ(dump["pieces"][2]["locked"], false);
    Release();
    dump = PuzzleDump(engine);
    EXPECT_EQ(dump["places"][5]["blinking"], true);
    EXPECT_EQ(dump["pieces"][2]["shown"], true);  // it hides from the next frame on
    EXPECT_EQ(dump["complete"], false);
    Engine other;
    EXPECT_TRUE(PuzzleDump(other).is_null());
}

}  // namespace
}  // namespace boltsquad::testing
