/*
 * Checks that making and unmaking moves keeps a Position's board, keys, scores, rights, clock and
 * key history in step. Fixed cases compare a made move with the position read from the FEN of the
 * result, or undo it and compare with a copy taken beforehand. Whole games and perft counts repeat
 * that cycle over many positions, with moves taken from the tests' own legal move list rather than
 * the engine's generators. Undo records work as a stack: the last move made is the first taken
 * back, with the record its doMove filled. The closing tests play past the length of the key ring
 * and read repetitions back through its mask.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "games.h"
#include "position_check.h"
#include "support/test_scale.h"

namespace {

using board_test::fromFen;
using board_test::isConsistent;
using board_test::sameState;

// Splits on any run of whitespace, so line breaks and double spaces in a game text do no harm; an
// empty text gives an empty list.
std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> list;
    for (std::string t; in >> t;) list.push_back(t);
    return list;
}

// The legal move the text names, found among the tests' own legal moves.
bool findLegal(Position& pos, const std::string& text, Move& move) {
    // The match is by exact text, so a promotion must carry its piece letter: "a7a8" does not find
    // "a7a8q".
    for (const Move& m : legalMoves(pos))
        if (moveText(m) == text) {
            move = m;
            return true;
        }
    // The caller's move is left as it was, so it must not be used after a false return.
    return false;
}

// Board, keys and rights agree; the counters of a FEN are not compared.
::testing::AssertionResult samePosition(const Position& a, const Position& b) {
    // Faults are gathered instead of stopping at the first, so one failure names each field that
    // went wrong. The phase is not among them: it is clamped step by step and may rightly differ
    // from the value a FEN gives, as the phase test below shows.
    std::ostringstream fault;
    for (int s = 0; s < 64; ++s)
        if (a.board[s] != b.board[s]) fault << "board[" << s << "] ";
    // Walking from WHITE to BLACK covers both sides because the two constants are consecutive
    // indexes.
    for (int c = WHITE; c <= BLACK; ++c) {
        if (a.colorBB[c] != b.colorBB[c]) fault << "colorBB ";
        if (a.material[c] != b.material[c]) fault << "material ";
        if (a.psqScore[c] != b.psqScore[c]) fault << "psqScore ";
        if (a.castleRights[c] != b.castleRights[c]) fault << "castleRights[" << c << "] ";
        if (a.kingSquare[c] != b.kingSquare[c]) fault << "kingSquare ";
    }
    if (a.epSquare != b.epSquare) fault << "epSquare ";
    if (a.sideToMove != b.sideToMove) fault << "sideToMove ";
    // The key of the expected position comes from reading its FEN, so a term left in or dropped by
    // the incremental update shows here even when the boards match.
    if (a.key != b.key) fault << "key ";
    if (a.pawnKey != b.pawnKey) fault << "pawnKey ";
    if (fault.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault.str();
}

TEST(MakeMove, ResultsEqualTheFenOfTheNewPosition) {
    // castled and fifty stand beside the FEN because samePosition does not look at them. The clock
    // goes from 0 to 1 on g1f3, but from 7 to 0 on castling.
    struct Case { const char* before; const char* move; const char* after; bool castled; int fifty; };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", false, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3",
         "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", false, 1},
        // Castling moves the rook; the mover's rights go and the clock restarts.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 1", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 0 1", true, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 1", "e1c1", "r3k2r/8/8/8/8/8/8/2KR3R b kq - 0 1", true, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 7 1", "e8g8", "r4rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 7 1", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, 0},
        // Rights end with a rook leaving or taken on its corner.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h2", "r3k2r/8/8/8/8/8/7R/R3K3 b Qkq - 1 1", false, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1", false, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", "r3k3/8/8/8/8/8/8/R3K2r w Qq - 0 1", false, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", "r3k2r/8/8/8/8/8/4K3/R6R b kq - 1 1", false, 1},
        // En passant takes the pawn beside, not on the target square.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1", false, 0},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", "4k3/8/8/8/8/3p4/8/4K3 w - - 0 1", false, 0},
        // Promotions, plain and capturing, to every piece.
        {"4k3/P7/8/8/8/8/8/4K3 w - - 3 1", "a7a8q", "Q3k3/8/8/8/8/8/8/4K3 b - - 0 1", false, 0},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1", false, 0},
        {"4k3/8/8/8/8/8/1p6/R3K3 b Q - 0 1", "b2a1r", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", false, 0},
        {"4k3/8/8/8/8/8/6p1/4K3 b - - 0 1", "g2g1b", "4k3/8/8/8/8/8/8/4K1b1 w - - 0 1", false, 0},
        // A double step that promotes (text only) leaves no pawn to take en passant.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4q",
         "rnbqkbnr/pppppppp/8/8/4Q3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", false, 0},
        // The king's two-square step is a plain king move when its rook cannot castle.
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1c1", "4k3/8/8/8/8/8/8/2K4R b - - 1 1", false, 1},
        {"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "e1g1", "4k3/8/8/8/8/8/8/R4BKR b - - 1 1", false, 1},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.before);
        // The copy keeps the side that moved and the old ply; after playMoves, pos.sideToMove
        // already names the opponent.
        const Position before = pos;
        pos.playMoves(c.move);
        const Position expected = fromFen(c.after);
        EXPECT_TRUE(samePosition(pos, expected)) << c.before << " " << c.move;
        EXPECT_TRUE(isConsistent(pos)) << c.before << " " << c.move;
        // Indexed by the mover, taken from the copy. With pos.sideToMove the test would read the
        // other side's flag.
        EXPECT_EQ(pos.castled[before.sideToMove], c.castled) << c.move;
        EXPECT_EQ(pos.fiftyMoveCounter, c.fifty) << c.move;
        EXPECT_EQ(pos.ply, before.ply + 1) << c.move;
        // The ring can be read without its mask here because these games start at move one, far
        // below the ring's length.
        EXPECT_EQ(pos.keyHistory[pos.ply], pos.key) << c.move;
    }
}

// Feeds doMove hand-built moves, looks at what it wrote into the undo record, then takes the move
// back and compares with the copy.
TEST(MakeMove, UndoRestoresEverythingAndRecordsTheMove) {
    // castlingFlag runs white king side, white queen side, black king side, black queen side; an
    // empty initializer means all four are false. captureSquare is kept apart from the target
    // because en passant differs: e5 takes on d6, but the pawn leaves d5.
    struct Case { const char* fen; Move move; int captured, captureSquare; bool castlingFlag[4]; };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {E1, G1, NO_PIECE, 0, 0}, NO_PIECE, NO_SQUARE, {true, false, false, false}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {E1, C1, NO_PIECE, 0, 0}, NO_PIECE, NO_SQUARE, {false, true, false, false}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {E8, G8, NO_PIECE, 0, 0}, NO_PIECE, NO_SQUARE, {false, false, true, false}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {E8, C8, NO_PIECE, 0, 0}, NO_PIECE, NO_SQUARE, {false, false, false, true}},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {E5, D6, NO_PIECE, 0, 0}, BLACK_PAWN, D5, {}},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", {A7, B8, WHITE_QUEEN, 0, 0}, BLACK_ROOK, B8, {}},
        {"4k3/8/8/8/8/8/8/4K2R w K - 5 1", {E1, C1, NO_PIECE, 0, 0}, NO_PIECE, NO_SQUARE, {}},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.fen);
        // Set by hand although neither king is attacked in these positions, so that a doMove which
        // recomputed or cleared the flag would be noticed.
        pos.inCheck = true;
        const Position before = pos;
        UndoRecord undo;
        pos.doMove(c.move, undo);
        EXPECT_TRUE(pos.inCheck);  // the caller writes it
        EXPECT_EQ(undo.capturedPiece, c.captured) << c.fen;
        EXPECT_EQ(undo.captureSquare, c.captureSquare) << c.fen;
        EXPECT_EQ(undo.wasCapture, c.captured != NO_PIECE) << c.fen;
        EXPECT_EQ(undo.wasPromotion, c.move.promotion != NO_PIECE) << c.fen;
        // Compared with the piece on the from-square before the move, so for a7b8 with promotion
        // the record must hold the pawn, not the new queen.
        EXPECT_EQ(undo.movedPiece, before.board[c.move.from]) << c.fen;
        EXPECT_EQ(undo.whiteCastledKingSide, c.castlingFlag[0]) << c.fen;
        EXPECT_EQ(undo.whiteCastledQueenSide, c.castlingFlag[1]) << c.fen;
        EXPECT_EQ(undo.blackCastledKingSide, c.castlingFlag[2]) << c.fen;
        EXPECT_EQ(undo.blackCastledQueenSide, c.castlingFlag[3]) << c.fen;
        EXPECT_TRUE(isConsistent(pos)) << c.fen;
        // Flipped before the undo so that the flag no longer has its starting value; one merely
        // left alone by undoMove would differ from the copy.
        pos.inCheck = false;
        pos.undoMove(undo);
        EXPECT_TRUE(sameState(pos, before, pos.ply)) << c.fen;
        // The history entry of the undone ply keeps the key it had.
        EXPECT_NE(pos.keyHistory[pos.ply + 1], 0u) << c.fen;
    }
}

// Castling needs some right left, not the right of the wing the king steps to: written as the
// king's move, either step takes its rook along while the other wing's right alone is held.
// With no right left it is a plain king move, rook and all.
TEST(MakeMove, KingStepCastlesOnTheWingWhoseRightIsGone) {
    // flag uses the same order as castlingFlag above. A row with no flag set expects the plain
    // king move.
    struct Case { const char* before; const char* move; const char* after; bool flag[4]; };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 3 1", "e1g1", "4k3/8/8/8/8/8/8/R4RK1 b - - 0 1", {true, false, false, false}},
        {"4k3/8/8/8/8/8/8/R3K2R w K - 3 1", "e1c1", "4k3/8/8/8/8/8/8/2KR3R b - - 0 1", {false, true, false, false}},
        {"r3k2r/8/8/8/8/8/8/4K3 b q - 3 1", "e8g8", "r4rk1/8/8/8/8/8/8/4K3 w - - 0 1", {false, false, true, false}},
        {"r3k2r/8/8/8/8/8/8/4K3 b k - 3 1", "e8c8", "2kr3r/8/8/8/8/8/8/4K3 w - - 0 1", {false, false, false, true}},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 3 1", "e1g1", "4k3/8/8/8/8/8/8/R5KR b - - 4 1", {}},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 3 1", "e1c1", "4k3/8/8/8/8/8/8/R1K4R b - - 4 1", {}},
        {"r3k2r/8/8/8/8/8/8/4K3 b - - 3 1", "e8g8", "r5kr/8/8/8/8/8/8/4K3 w - - 4 1", {}},
        {"r3k2r/8/8/8/8/8/8/4K3 b - - 3 1", "e8c8", "r1k4r/8/8/8/8/8/8/4K3 w - - 4 1", {}},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.before);
        const Position before = pos;
        // Squares count files first, then ranks by eight: "e1" gives 4 + 8 * 0 = 4 and "g8" gives
        // 6 + 8 * 7 = 62.
        const int from = c.move[0] - 'a' + 8 * (c.move[1] - '1');
        const int to = c.move[2] - 'a' + 8 * (c.move[3] - '1');
        UndoRecord undo;
        pos.doMove(Move{from, to, NO_PIECE, 0, 0}, undo);
        EXPECT_TRUE(samePosition(pos, fromFen(c.after))) << c.before << " " << c.move;
        EXPECT_TRUE(isConsistent(pos)) << c.before << " " << c.move;
        // At most one flag is set in a row, so joining them tells whether the move castles at all,
        // and both the castled state and the clock are expected to follow from it.
        const bool castles = c.flag[0] || c.flag[1] || c.flag[2] || c.flag[3];
        EXPECT_EQ(pos.castled[before.sideToMove], castles) << c.before << " " << c.move;
        // The clock starts at 3 in these rows: castling puts it back to 0, while the plain king
        // step takes it to 4.
        EXPECT_EQ(pos.fiftyMoveCounter, castles ? 0 : before.fiftyMoveCounter + 1) << c.before << " " << c.move;
        const bool flags[4] = {undo.whiteCastledKingSide, undo.whiteCastledQueenSide, undo.blackCastledKingSide,
                               undo.blackCastledQueenSide};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(flags[i], c.flag[i]) << c.before << " " << c.move << " flag " << i;
        pos.undoMove(undo);
        EXPECT_TRUE(sameState(pos, before, pos.ply)) << c.before << " " << c.move;

        // The move text takes the same path.
        Position byText = fromFen(c.before);
        byText.playMoves(c.move);
        EXPECT_TRUE(samePosition(byText, fromFen(c.after))) << c.before << " " << c.move;
    }
}

// The phase rises as pieces leave the board: a capture adds the taken piece's weight (knight 2,
// rook 4, queen 8), a promotion subtracts the new piece's. In the first row taking the knight and
// making a queen gives 18 + 2 - 8 = 12. Clamping after each of the two steps makes their order
// matter, so swapping them or clamping once at the end would change results.
TEST(MakeMove, PhaseMovesByCaptureThenPromotionEachClamped) {
    struct Case { const char* fen; const char* move; int before, after; };
    const Case cases[] = {
        {"rn1qk3/P7/8/8/8/8/8/R2QK2R w - - 0 1", "a7b8q", 18, 12},
        // 32 + 4 clamps to 32 before the queen takes 8: the FEN of the result would read 32.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 32, 24},
        // 0 + 2 - 8 clamps to 0.
        {"rnbqkbnr/Pppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR w KQkq - 0 1", "a7b8q", 0, 0},
        {"rn1qk3/8/8/8/8/8/8/R2QK2R w - - 0 1", "d1d8", 18, 26},
        {"1n1qk2r/P7/8/8/8/8/8/R2QK2R w - - 0 1", "a7a8n", 18, 16},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.fen);
        // Pins the starting value first, so that a wrong result below can be put down to the move
        // and not to the reading of the FEN.
        EXPECT_EQ(pos.phase, c.before) << c.fen;
        pos.playMoves(c.move);
        EXPECT_EQ(pos.phase, c.after) << c.fen << " " << c.move;
    }
}

// Runs the null move twice: from the start position, where there is no en passant square to drop,
// and after a double pawn step, where there is one.
TEST(NullMove, ChangesOnlySideKeysClockAndEnPassant) {
    Position pos;
    pos.inCheck = true;
    const Position start = pos;
    UndoRecord undo;
    pos.doNullMove(undo);
    // The key holds the term of the side to move, so one xor takes White's out and the other
    // brings Black's in.
    EXPECT_EQ(pos.key, start.key ^ SideKeys[WHITE] ^ SideKeys[BLACK]);
    EXPECT_EQ(pos.pawnKey, start.pawnKey);
    EXPECT_EQ(pos.fiftyMoveCounter, 1);
    EXPECT_EQ(pos.sideToMove, BLACK);
    // A default Position is the start of a game at ply 1, so the null move counts as a ply and its
    // key goes to history entry 2.
    EXPECT_EQ(pos.ply, 2);
    EXPECT_EQ(pos.keyHistory[2], pos.key);
    EXPECT_TRUE(pos.inCheck);
    EXPECT_TRUE(isConsistent(pos));
    pos.undoNullMove(undo);
    EXPECT_TRUE(sameState(pos, start, pos.ply));

    // The double step leaves an en passant square for the next null move to clear. The undo record
    // can be filled again because its first null move has already been taken back.
    pos.playMoves("e2e4");
    const Position afterPush = pos;
    pos.doNullMove(undo);
    EXPECT_EQ(pos.epSquare, NO_SQUARE);
    // Besides the change of side, the term of the e-file has to leave the key. Otherwise the
    // position after the pass would be keyed as if the pawn could still be taken en passant.
    EXPECT_EQ(pos.key, afterPush.key ^ EnPassantKeys[FileOf[E4]] ^ SideKeys[WHITE] ^ SideKeys[BLACK]);
    EXPECT_TRUE(isConsistent(pos));
    pos.undoNullMove(undo);
    EXPECT_TRUE(sameState(pos, afterPush, pos.ply));
}

// promotions includes the under-promotions, so promotions to a queen are the difference of the
// two.
struct GameStats {
    int castles[4] = {};  // white king side, white queen side, black king side, black queen side
    int enPassant = 0, promotions = 0, underPromotions = 0;
};

// Plays a game move by move: every move must be legal, every incremental sum must equal its
// from-scratch value, and undoing all moves must give back every field of the start.
GameStats playAndUnwind(const char* moves) {
    GameStats stats;
    Position pos;
    const Position start = pos;
    // before and undo grow and shrink together: entry i holds the position ahead of move i and the
    // record that takes move i back.
    std::vector<Position> before;
    std::vector<UndoRecord> undo;
    for (const std::string& text : tokens(moves)) {
        Move move;
        if (!findLegal(pos, text, move)) {
            // A non-fatal failure, since the fatal assertions need a function returning void.
            // Leaving the loop still lets the moves made so far be unwound and checked.
            ADD_FAILURE() << "illegal move " << text << " at ply " << pos.ply;
            break;
        }
        // The copy has to be taken ahead of doMove, as it is the state the undo is measured
        // against.
        before.push_back(pos);
        undo.emplace_back();
        pos.doMove(move, undo.back());
        // doMove leaves inCheck to its caller, so it is refreshed here for the side now to move,
        // before the next copy is taken.
        pos.inCheck = sideInCheck(pos, pos.sideToMove);
        const UndoRecord& u = undo.back();
        stats.castles[0] += u.whiteCastledKingSide;
        stats.castles[1] += u.whiteCastledQueenSide;
        stats.castles[2] += u.blackCastledKingSide;
        stats.castles[3] += u.blackCastledQueenSide;
        // En passant is recognised by its captured pawn standing on another square than the one
        // moved to.
        stats.enPassant += u.wasCapture && u.captureSquare != u.to;
        stats.promotions += u.wasPromotion;
        stats.underPromotions += u.wasPromotion && PieceTypeOf[move.promotion] != QUEEN;
        EXPECT_TRUE(isConsistent(pos)) << text << " at ply " << pos.ply;
        const int computed = pos.computePhase();
        // The stored phase is compared only where it was exact before the move. Once clamping has
        // made it drift from the full sum, as 24 against an unclamped 40, later steps would not
        // meet again. From an exact 30, taking a rook makes the sum 34 and the stored value 32,
        // which the clamp below allows for. Promotions are left out because they clamp twice.
        if (!u.wasPromotion && before.back().phase == before.back().computePhase()) {
            EXPECT_EQ(pos.phase, computed < 0 ? 0 : computed > 32 ? 32 : computed) << text;
        }
    }
    // Records come off in reverse order of play; each one fits just the position that its own move
    // produced.
    while (!undo.empty()) {
        pos.undoMove(undo.back());
        EXPECT_TRUE(sameState(pos, before.back(), pos.ply)) << "undo to ply " << pos.ply;
        undo.pop_back();
        before.pop_back();
    }
    EXPECT_TRUE(sameState(pos, start, pos.ply));
    return stats;
}

// Adds up the special moves over all the games, so that one game may supply the en passant
// captures and another the promotions.
TEST(MakeMoveGames, LongGamesRoundTrip) {
    int total[4] = {};
    int enPassant = 0, promotions = 0, underPromotions = 0;
    for (const char* game : board_test::LongGames) {
        // Guards the length of the data: a game cut short would otherwise pass while testing
        // little.
        EXPECT_GE(tokens(game).size(), 250u);
        const GameStats s = playAndUnwind(game);
        for (int i = 0; i < 4; ++i) total[i] += s.castles[i];
        enPassant += s.enPassant;
        promotions += s.promotions;
        underPromotions += s.underPromotions;
    }
    // The games cover every special move.
    for (int i = 0; i < 4; ++i) EXPECT_GE(total[i], 1) << "castling kind " << i;
    EXPECT_GE(enPassant, 2);
    EXPECT_GE(promotions - underPromotions, 1);
    EXPECT_GE(underPromotions, 2);
}

// Perft counts from the tests' own generator: any slip of make or unmake changes them. Every
// make is checked against a from-scratch recomputation and every unmake against a copy.
uint64_t perft(Position& pos, int depth, bool& sound) {
    // A leaf counts as one node. After a failure the deeper calls return at once, so a broken
    // position is not searched further and one slip does not flood the log.
    if (depth == 0 || !sound) return 1;
    uint64_t nodes = 0;
    for (const Move& m : legalMoves(pos)) {
        const Position before = pos;
        UndoRecord undo;
        pos.doMove(m, undo);
        if (!isConsistent(pos)) {
            ADD_FAILURE() << "after " << moveText(m) << ": " << isConsistent(pos).message();
            sound = false;
        }
        // The flag is shared by reference through the whole recursion, so a failure found deep
        // down also ends the loops above it.
        nodes += perft(pos, depth - 1, sound);
        pos.undoMove(undo);
        if (!sameState(pos, before, pos.ply)) {
            ADD_FAILURE() << "undo of " << moveText(m) << ": " << sameState(pos, before, pos.ply).message();
            sound = false;
        }
        if (!sound) break;
    }
    return nodes;
}

// Where depth and count both go through scaled, their arguments pair up by place: depth 3 belongs
// to 97862 nodes and depth 2 to 2039. Changing one without the other breaks the case.
TEST(MakeMoveGames, PerftOfStandardPositions) {
    struct Case { const char* fen; int depth; uint64_t nodes; };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", scaled(3, 2),
         scaled<uint64_t>(97862, 2039)},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", scaled(4, 3), scaled<uint64_t>(43238, 2812)},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", scaled(3, 2), scaled<uint64_t>(62379, 1486)},
    };
    for (const Case& c : cases) {
        Position pos = fromFen(c.fen);
        // Renewed for each position, so that a failure in one does not keep the next from being
        // searched.
        bool sound = true;
        EXPECT_EQ(perft(pos, c.depth, sound), c.nodes) << c.fen;
    }
}

// Knights out and back (a repetition every four plies) with a pawn step between the cycles so
// the fifty-move counter keeps resetting.
std::vector<std::string> shuffleGame(int plies) {
    // Single steps, so no en passant square arises, and the two steps of a pawn stand in playing
    // order because the second starts where the first ended.
    const char* const whitePawns[] = {"a2a3", "a3a4", "b2b3", "b3b4", "c2c3", "c3c4", "d2d3", "d3d4",
                                      "e2e3", "e3e4", "h2h3", "h3h4"};
    const char* const blackPawns[] = {"a7a6", "a6a5", "b7b6", "b6b5", "c7c6", "c6c5", "d7d6", "d6d5",
                                      "e7e6", "e6e5", "h7h6", "h6h5"};
    const char* const whiteFirst[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    const char* const blackFirst[] = {"g8f6", "g1f3", "f6g8", "f3g1"};
    std::vector<std::string> game;
    // A segment is one pawn step and 84 knight moves, 85 plies in all. That odd number hands the
    // next pawn step to the other side, hence the switch by even and odd segments.
    for (int segment = 0; static_cast<int>(game.size()) < plies; ++segment) {
        const bool white = segment % 2 == 0;
        // Each side gets every second segment. For 2000 plies the segments run from 0 to 23, so
        // the index reaches 11 and no pawn step is asked for twice.
        const int pawn = (segment / 2) % 12;
        game.push_back(white ? whitePawns[pawn] : blackPawns[pawn]);
        // 84 is 21 full cycles of four, so the knights are home again when the next pawn moves.
        // The side that did not push the pawn starts the cycle.
        for (int i = 0; i < 84; ++i) game.push_back(white ? blackFirst[i % 4] : whiteFirst[i % 4]);
    }
    // Whole segments overshoot: 24 of them make 2040 plies, of which the first 2000 are kept.
    game.resize(static_cast<size_t>(plies));
    return game;
}

TEST(KeyHistoryRing, TwoThousandPlyGameKeepsTheLastKeysAndFindsRepetitions) {
    Position pos;
    // A plain record with room for every ply of the game, so it does not wrap and can serve as the
    // reference for the ring.
    std::vector<Key> keyAt(4000, 0);
    keyAt[pos.ply] = pos.key;
    int repetitionsFound = 0;
    for (const std::string& text : shuffleGame(2000)) {
        Move move;
        ASSERT_TRUE(findLegal(pos, text, move)) << text << " at ply " << pos.ply;
        UndoRecord undo;
        pos.doMove(move, undo);
        keyAt[pos.ply] = pos.key;
        ASSERT_EQ(pos.keyHistory[pos.ply & KEY_HISTORY_MASK], pos.key);
        // The highest count within a segment is 84, reached just before the next pawn step resets
        // it.
        ASSERT_LT(pos.fiftyMoveCounter, 100);
        // The repetition read: back two plies at a time, no further than the fifty-move counter.
        bool repeated = false;
        // Steps of two keep the same side to move, and four plies is the shortest way for both
        // sides to go out and back. Looking beyond the clock is pointless, since the pawn move or
        // capture that reset it cannot be undone by play.
        for (int back = 4; back <= pos.fiftyMoveCounter; back += 2)
            repeated |= pos.keyHistory[(pos.ply - back) & KEY_HISTORY_MASK] == pos.key;
        repetitionsFound += repeated;
        // By now the ring has wrapped, so these late repetitions must be found through entries
        // that have been overwritten.
        if (pos.ply > 1990 && pos.fiftyMoveCounter >= 4) {
            EXPECT_TRUE(repeated) << pos.ply;
        }
    }
    EXPECT_EQ(pos.ply, 2001);
    // In a full segment 81 of 85 plies repeat, those with the clock from 4 to 84. Over 23 segments
    // and 45 further plies that makes 1863 + 41 = 1904, well above the bound.
    EXPECT_GT(repetitionsFound, 1500);
    // The ring holds exactly the keys of the last 1024 plies.
    for (int p = pos.ply - KEY_HISTORY_MASK; p <= pos.ply; ++p)
        EXPECT_EQ(pos.keyHistory[p & KEY_HISTORY_MASK], keyAt[p]) << p;
}

// Starts close to the end of the ring, so a short game is enough to cross it: plies 1000 to 1023
// use their own numbers as entries, and plies 1024 to 1100 use entries 0 to 76.
TEST(KeyHistoryRing, LateFullMoveNumberWrapsAroundTheRing) {
    Position pos = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1000");
    EXPECT_EQ(pos.ply, 1000);
    EXPECT_EQ(pos.keyHistory[1000], pos.key);
    std::vector<Key> keyAt(1200, 0);
    keyAt[1000] = pos.key;
    const std::vector<std::string> game = shuffleGame(100);
    for (const std::string& text : game) {
        // Each move goes in by a call of its own, so its key can be noted before the next one is
        // played.
        pos.playMoves(text);
        keyAt[pos.ply] = pos.key;
        ASSERT_EQ(pos.keyHistory[pos.ply & KEY_HISTORY_MASK], pos.key);
    }
    EXPECT_EQ(pos.ply, 1100);
    for (int p = 1000; p <= 1100; ++p) EXPECT_EQ(pos.keyHistory[p & KEY_HISTORY_MASK], keyAt[p]) << p;
    // Four plies back across the wrap: ply 1025 (entry 1) repeats ply 1021 (entry 1021).
    EXPECT_EQ(keyAt[1025], keyAt[1021]);
    // The first index needs the mask, as 1025 lies past the end of the ring, while 1021 is still a
    // valid entry as it stands. Both plies fall in the first segment, 24 and 20 plies after the
    // pawn step, when the knights are home.
    EXPECT_EQ(pos.keyHistory[1025 & KEY_HISTORY_MASK], pos.keyHistory[1021]);
    EXPECT_TRUE(isConsistent(pos));
}

}  // namespace
