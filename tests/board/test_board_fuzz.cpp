// Random and mutated FEN texts and move lists, from a fixed seed: whatever the text, the board
// must stay consistent and inside its tables after every step, and every make must unmake.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/position.h"
#include "position_check.h"
#include "support/test_scale.h"

namespace {

using board_test::isConsistent;
using board_test::sameState;

// A small generator of the test's own, so every target draws the same sequence.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    char pick(const std::string& from) { return from[static_cast<size_t>(below(static_cast<int>(from.size())))]; }

private:
    uint64_t state_;
};

const char* const BaseFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
    "8/8/8/8/8/8/8/K6k b - - 99 1023",
};

const std::string FenAlphabet = "PNBRQKpnbrqkXx0123456789/// -wbKQkq-abcdefgh12345678";

std::string randomText(Dice& dice, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += dice.chance(8) ? static_cast<char>(dice.below(256)) : dice.pick(FenAlphabet);
    return text;
}

std::string randomNumber(Dice& dice) {
    switch (dice.below(6)) {
        case 0: return std::to_string(dice.below(100));
        case 1: return std::to_string(dice.below(2000));
        case 2: return "-" + std::to_string(dice.below(5000));
        case 3: return "99999999999999999999";
        case 4: return std::to_string(dice.next());
        default: return randomText(dice, dice.below(4));
    }
}

// A FEN shaped like the real thing: random pieces, then fields that are mostly plausible.
std::string structuredFen(Dice& dice) {
    std::string placement;
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            if (dice.chance(65)) {
                placement += '1';
            } else {
                placement += dice.pick("PNBRQKpnbrqkPPpp");
            }
        }
        if (rank < 7) placement += '/';
    }
    if (dice.chance(30)) placement.replace(0, 8, "r3k2r");
    if (dice.chance(30)) placement.replace(placement.size() - 8, 8, "R3K2R");
    std::string fen = placement + (dice.chance(50) ? " w " : " b ");
    fen += dice.chance(20) ? std::string("-") : randomText(dice, 1 + dice.below(4));
    fen += ' ';
    if (dice.chance(40)) {
        fen += "-";
    } else {
        fen += dice.pick("abcdefghijz-");
        fen += dice.pick("1234567890");
    }
    fen += " " + randomNumber(dice) + " " + randomNumber(dice);
    return fen;
}

std::string mutatedFen(Dice& dice) {
    std::string fen = BaseFens[dice.below(static_cast<int>(sizeof BaseFens / sizeof BaseFens[0]))];
    const int edits = 1 + dice.below(5);
    for (int i = 0; i < edits && !fen.empty(); ++i) {
        const size_t at = static_cast<size_t>(dice.below(static_cast<int>(fen.size())));
        switch (dice.below(5)) {
            case 0: fen[at] = dice.pick(FenAlphabet); break;
            case 1: fen.insert(at, 1, dice.pick(FenAlphabet)); break;
            case 2: fen.erase(at, 1); break;
            case 3: fen.resize(at); break;
            default: fen.insert(at, fen.substr(at, static_cast<size_t>(dice.below(12)))); break;
        }
    }
    return fen;
}

std::string squareText(Dice& dice) {
    std::string s;
    s += dice.chance(90) ? static_cast<char>('a' + dice.below(8)) : static_cast<char>(dice.below(256));
    s += dice.chance(90) ? static_cast<char>('1' + dice.below(8)) : static_cast<char>(dice.below(256));
    return s;
}

// A move token: a legal move, a move between random squares (often from an occupied one), a
// castling step, or something that is no move at all.
std::string randomToken(Dice& dice, Position& pos) {
    const int kind = dice.below(10);
    if (kind < 4) {
        const std::vector<Move> moves = legalMoves(pos);
        if (!moves.empty()) return moveText(moves[static_cast<size_t>(dice.below(static_cast<int>(moves.size())))]);
    }
    if (kind < 8) {
        std::string token;
        const Bitboard occupied = pos.occupied();
        if (occupied && dice.chance(70)) {
            int from = dice.below(64);
            while (!((occupied >> from) & 1)) from = (from + 1) & 63;
            token = SquareNames[from];
        } else {
            token = squareText(dice);
        }
        token += squareText(dice);
        if (dice.chance(25)) token += dice.pick("qrbnkx");
        return token;
    }
    if (kind == 8) {
        // The king's two-square steps, with or without the rights and rooks to castle.
        const char* const castlings[] = {"e1g1", "e1c1", "e8g8", "e8c8"};
        return castlings[dice.below(4)];
    }
    return randomText(dice, dice.below(7));
}

// Makes one move by hand (as the move reader would accept it) and takes it back.
void checkMakeUnmake(Dice& dice, Position& pos) {
    const Bitboard occupied = pos.occupied();
    if (!occupied) return;
    int from = dice.below(64);
    while (!((occupied >> from) & 1)) from = (from + 1) & 63;
    int to = dice.below(64);
    if (to == from) to = (to + 1) & 63;
    const int promotion = dice.chance(20) ? PieceOf[pos.sideToMove][1 + dice.below(4)] : NO_PIECE;
    const Position before = pos;
    UndoRecord undo;
    pos.doMove(Move{from, to, promotion, 0, 0}, undo);
    EXPECT_TRUE(isConsistent(pos)) << SquareNames[from] << SquareNames[to];
    pos.undoMove(undo);
    // Only the entry of the undone ply may differ, wherever it lies in the ring.
    const int undoneEntry = (before.ply + 1) & KEY_HISTORY_MASK;
    EXPECT_TRUE(sameState(pos, before, KEY_HISTORY_MASK, undoneEntry));
    if (dice.chance(30)) {
        pos.doNullMove(undo);
        EXPECT_TRUE(isConsistent(pos));
        pos.undoNullMove(undo);
        EXPECT_TRUE(sameState(pos, before, KEY_HISTORY_MASK, undoneEntry));
    }
}

TEST(BoardFuzz, RandomTextNeverBreaksTheBoard) {
    Dice dice(0x5eed1234abcdULL);
    const int positions = scaled(4000, 800);
    // How often the rare paths ran, so the text mix is known to reach them.
    int withRights = 0, withEnPassant = 0, castlings = 0, enPassantCaptures = 0;
    for (int n = 0; n < positions && !HasFailure(); ++n) {
        std::string fen;
        switch (n % 3) {
            case 0: fen = structuredFen(dice); break;
            case 1: fen = mutatedFen(dice); break;
            default: fen = randomText(dice, dice.below(90)); break;
        }
        Position pos;
        pos.setFromFen(fen);
        ASSERT_TRUE(isConsistent(pos)) << "fen: " << fen;
        withRights += (pos.castleRights[WHITE] | pos.castleRights[BLACK]) != 0;
        withEnPassant += pos.epSquare != NO_SQUARE;
        const int steps = 5 + dice.below(40);
        for (int i = 0; i < steps; ++i) {
            if (dice.chance(15)) {
                checkMakeUnmake(dice, pos);
                continue;
            }
            std::string text = randomToken(dice, pos);
            if (dice.chance(10)) text += "  " + randomToken(dice, pos);
            const Position before = pos;
            pos.playMoves(text);
            ASSERT_TRUE(isConsistent(pos)) << "fen: " << fen << " after: " << text;
            castlings += pos.castled[before.sideToMove] && !before.castled[before.sideToMove];
            enPassantCaptures += before.epSquare != NO_SQUARE && pos.board[before.epSquare] == NO_PIECE &&
                                 pos.colorCount[before.sideToMove ^ 1] < before.colorCount[before.sideToMove ^ 1];
        }
    }
    EXPECT_GT(withRights, positions / 20);
    EXPECT_GT(withEnPassant, positions / 100);
    EXPECT_GT(castlings, positions / 200);
    EXPECT_GT(enPassantCaptures, positions / 200);
}

TEST(BoardFuzz, LongRandomGamesKeepTheRing) {
    // Legal random games long enough to wrap the key history, from high full-move numbers.
    Dice dice(0xfeedULL);
    const int games = scaled(20, 4);
    for (int g = 0; g < games; ++g) {
        Position pos;
        pos.setFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 " + std::to_string(900 + g));
        for (int ply = 0; ply < 300; ++ply) {
            const std::vector<Move> moves = legalMoves(pos);
            if (moves.empty()) break;
            UndoRecord undo;
            pos.doMove(moves[static_cast<size_t>(dice.below(static_cast<int>(moves.size())))], undo);
            ASSERT_TRUE(isConsistent(pos)) << "game " << g << " ply " << pos.ply;
        }
    }
}

}  // namespace
