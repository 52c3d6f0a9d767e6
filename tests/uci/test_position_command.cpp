// "position" end to end inside the process: the command line against the position it must set.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "board/position.h"
#include "board/text.h"
#include "search/engine.h"
#include "uci/frontend.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class PositionCommand : public ::testing::Test {
protected:
    // Runs the lines through the front end as the command loop would.
    void run(const std::string& text) {
        frontEnd.setLine(text);
        frontEnd.handlePosition();
    }

    // Placement, side to move and castling rights: what the moves and the FEN must agree on.
    ::testing::AssertionResult holds(const std::string& fen) {
        Position expected;
        expected.setFromFen(fen);
        std::lock_guard<std::mutex> lock(EngineMutex);
        const Position& actual = engine.position;
        for (int square = 0; square < 64; ++square) {
            if (actual.board[square] != expected.board[square])
                return ::testing::AssertionFailure() << "square " << square << " differs from " << fen;
        }
        if (actual.sideToMove != expected.sideToMove) return ::testing::AssertionFailure() << "side to move";
        for (int side = 0; side < 2; ++side) {
            if (actual.castleRights[side] != expected.castleRights[side])
                return ::testing::AssertionFailure() << "castling rights of side " << side;
        }
        return ::testing::AssertionSuccess();
    }

    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    EngineThread& engine = EngineThread::instance();
};

TEST_F(PositionCommand, SetsTheGamePosition) {
    const char* const afterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
    const struct {
        const char* before;  // a different position first, so that nothing passes by accident
        const char* line;
        const char* fen;
    } cases[] = {
        {"position fen 8/8/8/8/8/8/8/K6k w - - 0 1", "position startpos", kStart},
        {"position startpos moves e2e4", "position startpos moves", kStart},
        {"position startpos", "position startpos moves e2e4 e7e5", afterE4E5},
        {"position startpos", "position startpos moves e2e4 e7e5 ", afterE4E5},
        {"position startpos", "position fen 8/8/8/8/8/8/8/K6k w - - 0 1", "8/8/8/8/8/8/8/K6k w - - 0 1"},
        {"position startpos", "position fen 8/8/8/8/8/8/8/K6k w - - 0 1 moves a1a2", "8/8/8/8/8/8/K7/7k b - - 1 1"},
        {"position startpos", "position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8q", "Q3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        // Tokens that name no two squares are skipped; the rest are still made.
        {"position startpos", "position startpos moves e2 z9z9 e2e4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        // Neither form: the position stays.
        {"position startpos moves d2d4", "position start", "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1"},
        {"position startpos moves d2d4", "position", "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1"},
        {"position startpos moves d2d4", "position Fen 8/8/8/8/8/8/8/K6k w - - 0 1",
         "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1"},
    };
    for (const auto& c : cases) {
        run(c.before);
        run(c.line);
        EXPECT_TRUE(holds(c.fen)) << "line '" << c.line << "'";
    }
}

TEST_F(PositionCommand, SqueezedLineWorksLikeSingleBlanks) {
    // The command loop squeezes blanks before the handler sees the line.
    std::string text = "position  startpos  moves  e2e4";
    squeezeSpaces(text);
    run(text);
    EXPECT_TRUE(holds("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
}

}  // namespace
