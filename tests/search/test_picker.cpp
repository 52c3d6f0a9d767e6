// The staged move pickers: what each hands out, in which order and from where.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/movelist.h"
#include "board/position.h"
#include "board/tables.h"
#include "search/search.h"
#include "support/moves.h"

namespace {

// Every legal move, found without the pickers or the engine's generators.
std::multiset<std::string> legalMoveTexts(Position pos) {
    // The position is taken by value, so the caller's board stays as it was. A multiset keeps
    // repeats, so a move handed out twice makes a comparison fail just as a missing one does.
    std::multiset<std::string> legal;
    for (const Move& m : ::legalMoves(pos)) legal.insert(moveText(m));
    return legal;
}

// Where a handed move was stored. drain() decides this from the address the picker returns, not
// from the move itself, so the same squares can count as a killer or as a list move.
enum Origin { FROM_TABLE, FROM_KILLERS, FROM_LIST };

// A copy of one handed move, taken before the picker is called again, so that whatever later calls
// do to the storage behind the pointer cannot change what a test compares.
struct Handed {
    std::string move;
    int moveClass;
    int score;
    Origin origin;
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { search = std::make_unique<Search>(); }

    // Puts one case on the board. Both killer slots are rewritten on every call, so a test looping
    // over cases at the same ply does not carry killers from one case into the next. The position
    // must be set first, because the killer texts are read against it.
    void setUp(const char* fen, const char* killer1 = "", const char* killer2 = "", int atPly = 3) {
        pos.setFromFen(fen);
        // The check flag is worked out here because the tests depend on it: it decides whether a
        // node gets evasions or the ordinary stages.
        pos.inCheck = pos.isAttacked(pos.sideToMove, pos.kingSquare[pos.sideToMove]);
        ply = atPly;
        search->killers[ply][0] = moveFrom(pos, killer1, MC_KILLER_1);
        search->killers[ply][1] = moveFrom(pos, killer2, MC_KILLER_2);
    }

    // Every move one node's picker hands out, then a few more calls that must all say "done".
    std::vector<Handed> drain(const char* tableMoveText, bool quiescence = false, int qdepth = 0) {
        // The table move lives in this local for the whole drain. Its address is what marks a
        // handed move as FROM_TABLE below.
        Move tableMove = moveFrom(pos, tableMoveText, MC_HASH_MOVE);
        MovePicker picker;
        std::vector<Handed> out;
        // The bound keeps a picker that never finishes from hanging the test; the calls after the
        // loop then fail instead. No chess position is known with more than 218 legal moves, so
        // 400 cuts off no proper run.
        for (int guard = 0; guard < 400; ++guard) {
            Move* m = quiescence ? search->nextQuiescenceMove(pos, picker, &tableMove, ply, qdepth)
                                 : search->nextMove(pos, picker, &tableMove, ply, 5);
            // The end is recognised by a move without squares, but the pointer must also be the
            // search's own noneMove, not some other empty move.
            if (!hasSquares(*m)) {
                EXPECT_EQ(m, &search->noneMove);
                break;
            }
            // Addresses are compared, not squares. A killer such as a1a5 that is refused in its
            // slot and later generated as a capture therefore keeps FROM_LIST.
            Origin origin = FROM_LIST;
            if (m == &tableMove) origin = FROM_TABLE;
            if (m == &search->killers[ply][0] || m == &search->killers[ply][1]) origin = FROM_KILLERS;
            out.push_back(Handed{moveText(*m), m->moveClass, m->score, origin});
        }
        // Asking again after the end must be harmless: the same none move each time, and the stage
        // stays at STAGE_DONE.
        for (int again = 0; again < 3; ++again) {
            Move* m = quiescence ? search->nextQuiescenceMove(pos, picker, &tableMove, ply, qdepth)
                                 : search->nextMove(pos, picker, &tableMove, ply, 5);
            EXPECT_EQ(m, &search->noneMove);
        }
        EXPECT_EQ(picker.stage, STAGE_DONE);
        return out;
    }

    // Drops the order but keeps repeats, for tests that ask only which moves came out and how
    // often.
    static std::multiset<std::string> moves(const std::vector<Handed>& handed) {
        std::multiset<std::string> s;
        for (const Handed& h : handed) s.insert(h.move);
        return s;
    }

    // Gives the first place of the move, or -1 if it was not handed out.
    static int indexOf(const std::vector<Handed>& handed, const std::string& move) {
        for (size_t i = 0; i < handed.size(); ++i)
            if (handed[i].move == move) return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<Search> search;
    Position pos;
    // Used as it stands when a test assigns pos directly instead of calling setUp, which would
    // overwrite it.
    int ply = 3;
};

struct OnceCase {
    const char* what;
    const char* fen;
    const char* tableMove;
    const char* killer1;
    const char* killer2;
};

// nextMove hands out every legal move exactly once, whatever the table move and killers are.
TEST_F(PickerTest, EveryLegalMoveExactlyOnce) {
    const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    // Each case is a way to lose or repeat a move: a table move or killer that is also generated
    // later, one that is illegal here, two equal killers, or a node in check where only some moves
    // are legal. In the pinned case the rook on e7 holds the knight on e2, so e2c3 must not come
    // out at all.
    const OnceCase cases[] = {
        {"nothing known", kiwipete, "", "", ""},
        {"quiet table move and killers", kiwipete, "a2a3", "a1b1", "e1d1"},
        {"capture as table move", kiwipete, "e5f7", "g2g3", "a1b1"},
        {"castling killers", kiwipete, "", "e1g1", "e1c1"},
        {"killer equal to the table move", kiwipete, "e1g1", "e1g1", "a2a4"},
        {"killers that are captures here", kiwipete, "", "e5d7", "f3f6"},
        {"killers and table move not legal here", kiwipete, "a3a4", "b1b3", "h8h7"},
        {"both killers the same move", kiwipete, "", "g2g3", "g2g3"},
        {"pinned piece killer", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "", "e2c3", "e1d1"},
        {"in check with a table move", "4k3/8/8/8/7b/8/8/R3K2R w KQ - 0 1", "e1d1", "e1f1", "a1b1"},
        {"in check, table move not an evasion", "4k3/8/8/8/7b/8/8/R3K2R w KQ - 0 1", "a1a2", "", ""},
        {"en passant killer", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "", "d5e6", "d5d6"},
        {"en passant in check", "4k3/8/8/3Pp3/3K4/8/8/8 w - e6 0 1", "", "", ""},
        {"double check", "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1", "", "", ""},
    };
    for (const OnceCase& c : cases) {
        setUp(c.fen, c.killer1, c.killer2);
        const std::vector<Handed> handed = drain(c.tableMove);
        // Equality of the multisets checks three things at once: no legal move is missing, none
        // comes twice, and nothing illegal is added.
        EXPECT_EQ(moves(handed), legalMoveTexts(pos)) << c.what;
    }
}

TEST_F(PickerTest, InCheckTableMoveThenEvasionsBestFirst) {
    // The killer e1f1 is a legal way out of the bishop's check, yet the loop below expects it from
    // the list: in check, the killer slots are not used. a1b1 does not answer the check and must
    // not appear.
    setUp("4k3/8/8/8/7b/8/8/R3K2R w KQ - 0 1", "e1f1", "a1b1");
    const std::vector<Handed> handed = drain("e1d1");
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed[0].move, "e1d1");
    EXPECT_EQ(handed[0].origin, FROM_TABLE);
    EXPECT_EQ(handed[1].move, "h1h4");  // the capture of the checker
    // Starts at 1 because the table move comes first whatever its score. The comparison needs two
    // list moves, so it begins at index 2 with the pair 1 and 2.
    for (size_t i = 1; i < handed.size(); ++i) {
        EXPECT_EQ(handed[i].origin, FROM_LIST) << handed[i].move;
        if (i > 1) {
            EXPECT_GE(handed[i - 1].score, handed[i].score) << handed[i].move;
        }
    }
    EXPECT_EQ(moves(handed), legalMoveTexts(pos));
}

// Pawn takes knight first; rook takes an undefended knight is resolved as a good capture;
// queen takes a guarded pawn waits until after every quiet move.
TEST_F(PickerTest, CapturesByClassAndExchange) {
    // Both killers are captures on this board, so each must be passed over in its slot and come
    // from the list with its capture class. The king on g8 guards h7, which makes h3h7 lose the
    // queen for a pawn.
    setUp("6k1/7p/8/n2n4/4P3/7Q/8/R3K3 w - - 0 1", "a1a5", "h3h7");
    const std::vector<Handed> handed = drain("");
    ASSERT_GE(handed.size(), 3u);
    EXPECT_EQ(handed[0].move, "e4d5");
    EXPECT_EQ(handed[0].moveClass, MC_GOOD_CAPTURE);
    EXPECT_EQ(handed[1].move, "a1a5");
    EXPECT_EQ(handed[1].moveClass, MC_GOOD_CAPTURE);
    EXPECT_EQ(handed[1].score, 60000 + 415);
    EXPECT_EQ(handed[1].origin, FROM_LIST);
    EXPECT_EQ(handed.back().move, "h3h7");
    EXPECT_EQ(handed.back().moveClass, MC_LOSING_CAPTURE);
    EXPECT_EQ(handed.back().origin, FROM_LIST);
    // Covers what lies between the two good captures and the last move, so the losing capture
    // comes after the quiet moves and not among them.
    for (size_t i = 2; i + 1 < handed.size(); ++i) EXPECT_EQ(handed[i].moveClass, MC_QUIET) << handed[i].move;
    EXPECT_EQ(moves(handed), legalMoveTexts(pos));
}

TEST_F(PickerTest, QuietStagePromotionsThenCastlingThenQuietMoves) {
    // Black has only its king and White can capture nothing, so with no table move the killers are
    // the first moves out. Both are quiet and legal here.
    setUp("4k3/P7/8/8/8/8/8/4K2R w K - 0 1", "h1h5", "e1e2");
    const std::vector<Handed> handed = drain("");
    // The order among the promotions is part of the expectation: queen, knight, rook, bishop.
    // Castling follows them and comes before the other quiet moves.
    const char* const expectedStart[] = {"h1h5", "e1e2", "a7a8q", "a7a8n", "a7a8r", "a7a8b", "e1g1"};
    ASSERT_GE(handed.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(handed[i].move, expectedStart[i]) << i;
    EXPECT_EQ(handed[0].origin, FROM_KILLERS);
    EXPECT_EQ(handed[0].moveClass, MC_KILLER_1);
    EXPECT_EQ(handed[1].origin, FROM_KILLERS);
    EXPECT_EQ(handed[1].moveClass, MC_KILLER_2);
    EXPECT_EQ(handed[6].moveClass, MC_CASTLING);
    for (size_t i = 7; i < handed.size(); ++i) EXPECT_EQ(handed[i].moveClass, MC_QUIET) << handed[i].move;
    EXPECT_EQ(moves(handed), legalMoveTexts(pos));
}

// One killer per case; the second slot is given an empty text so that only the first is under
// test.
struct KillerCase {
    const char* what;
    const char* fen;
    const char* tableMove;
    const char* killer;
};

// Killers that would be captures, en passant, the table move again, or not possible here
// never come from the killer slots.
TEST_F(PickerTest, KillerStageRefusals) {
    const KillerCase cases[] = {
        {"target square occupied", "6k1/7p/8/n2n4/4P3/7Q/8/R3K3 w - - 0 1", "", "a1a5"},
        {"looks like en passant", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "", "d5e6"},
        {"same squares as the table move", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a5", "a1a5"},
        {"not possible here", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "", "b1b5"},
        {"a move of the other side", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "", "e8d8"},
        {"a promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7a8r"},
    };
    for (const KillerCase& c : cases) {
        setUp(c.fen, c.killer, "");
        const std::vector<Handed> handed = drain(c.tableMove);
        for (const Handed& h : handed) EXPECT_NE(h.origin, FROM_KILLERS) << c.what;
        // Refusing a killer must not lose the move. d5e6 and a7a8r, for instance, are legal here
        // and still have to come out of another stage, while b1b5 and e8d8 must not come out at
        // all.
        EXPECT_EQ(moves(handed), legalMoveTexts(pos)) << c.what;
    }
}

TEST_F(PickerTest, TablePromotionStandsForEveryPromotionOnItsSquares) {
    setUp("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const std::vector<Handed> handed = drain("a7a8q");
    EXPECT_EQ(handed[0].move, "a7a8q");
    EXPECT_EQ(handed[0].origin, FROM_TABLE);
    // The three other promotions are left out altogether, not merely delayed. That is why this
    // test does not compare with the full legal list, as the others do.
    for (const char* skipped : {"a7a8n", "a7a8r", "a7a8b"}) EXPECT_EQ(indexOf(handed, skipped), -1) << skipped;
}

// A pawn's step onto its last rank without a promotion piece is no move: it is never handed out,
// so it hides none of the promotions on its squares, in either picker.
TEST_F(PickerTest, InvalidTableStepHidesNoPromotionOnItsSquares) {
    struct Case { const char* fen; const char* tableMove; };
    // One step is a capture onto the last rank and the other a plain push, since the two kinds of
    // promotion can be generated in different stages.
    const Case cases[] = {
        {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8"},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8"},
    };
    for (const Case& c : cases) {
        setUp(c.fen);
        for (const bool quiescence : {false, true}) {
            const std::vector<Handed> handed = drain(c.tableMove, quiescence, 0);
            for (const Handed& h : handed) EXPECT_NE(h.origin, FROM_TABLE) << c.fen << " " << h.move;
            EXPECT_EQ(indexOf(handed, c.tableMove), -1) << c.fen << " " << quiescence;
            for (const char* piece : {"q", "n", "r", "b"}) {
                // The promotion text is the bare step plus a piece letter, so e7d8 gives e7d8q,
                // e7d8n, e7d8r and e7d8b. All four must be present.
                const std::string promotion = std::string(c.tableMove) + piece;
                EXPECT_NE(indexOf(handed, promotion), -1) << c.fen << " " << promotion << " " << quiescence;
            }
            // Only the full picker can be compared with every legal move. The quiescence picker
            // leaves out quiet king steps such as a1a2.
            if (!quiescence) {
                EXPECT_EQ(moves(handed), legalMoveTexts(pos)) << c.fen;
            }
        }
    }
}

TEST_F(PickerTest, ExhaustedListsReturnTheNoneMove) {
    setUp("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    Move tableMove = NoMove;
    // The stage is set by hand, so each value must lead straight to the none move. The cast gives
    // the list a single element type, which a braced list in a range-for needs.
    for (int stage : {static_cast<int>(STAGE_DONE), 11, 3, 1000}) {
        MovePicker picker;
        picker.stage = stage;
        EXPECT_EQ(search->nextMove(pos, picker, &tableMove, ply, 1), &search->noneMove) << stage;
        EXPECT_EQ(search->nextQuiescenceMove(pos, picker, &tableMove, ply, 0), &search->noneMove) << stage;
    }
    setUp("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // stalemate
    EXPECT_TRUE(drain("").empty());
}

TEST_F(PickerTest, QuiescenceInCheckEvasionsOnlyNearTheHorizon) {
    setUp("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    ASSERT_TRUE(pos.inCheck);
    // The rook holds the whole first rank, so the replies are e1d2, e1e2 and e1f2. None is a
    // capture, which lets this one position separate the depths.
    EXPECT_EQ(moves(drain("", true, 0)), legalMoveTexts(pos));
    EXPECT_EQ(moves(drain("", true, -1)), legalMoveTexts(pos));
    // Deeper, a side in check gets captures and promotions only: its king steps are quiet.
    EXPECT_TRUE(drain("", true, -2).empty());
}

struct QuiescenceCase {
    const char* what;
    const char* fen;
    int qdepth;
    std::vector<std::string> expected;  // every move handed out, in any order
};

TEST_F(PickerTest, QuiescenceMoves) {
    // Castling counts as a check through the rook: after e1g1 it stands on f1, facing the king on
    // f8. In the bishop case e4c6 and e4g6 also attack e8 directly, so they qualify in two ways
    // but may be listed only once.
    const QuiescenceCase cases[] = {
        {"knight checks", "6k1/8/8/8/6N1/8/8/4K3 w - - 0 1", 0, {"g4f6", "g4h6"}},
        {"no quiet checks below the first level", "6k1/8/8/8/6N1/8/8/4K3 w - - 0 1", -1, {}},
        {"no enemy king, no quiet checks", "8/8/8/8/6N1/8/8/4K3 w - - 0 1", 0, {}},
        {"castling with check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 0, {"e1g1", "h1f1", "h1h8"}},
        {"discovered checks by a bishop off the file",
         "4k3/8/8/8/4B3/8/8/4RK2 w - - 0 1",
         0,
         {"e4a8", "e4b7", "e4c6", "e4d5", "e4f5", "e4g6", "e4h7", "e4d3", "e4c2", "e4b1", "e4f3", "e4g2", "e4h1"}},
        // The bishop behind the pawn is a candidate too, but only pawns and rooks leave a diagonal.
        {"discovered check by a pawn off the diagonal", "7k/8/8/8/8/2P5/1B6/4K3 w - - 0 1", 0, {"c3c4"}},
        {"captures and promotions", "3rk3/2P5/8/8/8/8/8/4K3 w - - 0 1", -1,
         {"c7d8q", "c7d8n", "c7d8r", "c7d8b", "c7c8q", "c7c8n", "c7c8r", "c7c8b"}},
    };
    for (const QuiescenceCase& c : cases) {
        setUp(c.fen);
        const std::multiset<std::string> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(moves(drain("", true, c.qdepth)), expected) << c.what;
    }
}

// Over the positions two plies deep in several trees: the quiescence picker hands out each
// legal capture and promotion exactly once, at the first level also some quiet legal moves,
// and in check near the horizon every legal reply.
TEST_F(PickerTest, QuiescencePickerOverManyPositions) {
    const char* const roots[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    };
    int checked = 0;
    for (const char* fen : roots) {
        Position root;
        root.setFromFen(fen);
        std::vector<Position> nodes;
        MovePicker first;
        Move none = NoMove;
        root.inCheck = root.isAttacked(root.sideToMove, root.kingSquare[root.sideToMove]);
        // The full picker itself walks the tree, with no table move. Each node gets its check flag
        // before a picker sees it, and before it is stored for the loop further down.
        for (Move* m = search->nextMove(root, first, &none, 1, 2); hasSquares(*m);
             m = search->nextMove(root, first, &none, 1, 2)) {
            // Moves are made on copies, so nothing is taken back. The undo record is there only
            // because doMove asks for one, and both plies can share it.
            Position child(root);
            UndoRecord undo;
            child.doMove(*m, undo);
            child.inCheck = child.isAttacked(child.sideToMove, child.kingSquare[child.sideToMove]);
            nodes.push_back(child);
            MovePicker second;
            for (Move* r = search->nextMove(child, second, &none, 2, 1); hasSquares(*r);
                 r = search->nextMove(child, second, &none, 2, 1)) {
                Position grandchild(child);
                grandchild.doMove(*r, undo);
                grandchild.inCheck =
                    grandchild.isAttacked(grandchild.sideToMove, grandchild.kingSquare[grandchild.sideToMove]);
                nodes.push_back(grandchild);
            }
        }
        for (const Position& node : nodes) {
            // The node already carries its check flag, so setUp is not needed and drain works on
            // it directly.
            pos = node;
            const std::multiset<std::string> legal = legalMoveTexts(pos);
            std::multiset<std::string> tactical;
            for (const std::string& text : legal) {
                const Move m = moveFrom(pos, text);
                const bool pawn = PieceTypeOf[pos.board[m.from]] == PAWN;
                // The second condition catches en passant, where the target square is empty: a
                // pawn going from d5 to e6 changes file and so must be capturing.
                if (pos.board[m.to] != NO_PIECE || (pawn && FileOf[m.from] != FileOf[m.to]) || m.promotion != NO_PIECE)
                    tactical.insert(text);
            }
            for (int qdepth : {0, -1, -2}) {
                const std::multiset<std::string> handed = moves(drain("", true, qdepth));
                // At -2 a node in check falls through to the ordinary rule below and owes only its
                // captures and promotions.
                if (pos.inCheck && qdepth >= -1) {
                    EXPECT_EQ(handed, legal);
                    continue;
                }
                std::multiset<std::string> handedTactical;
                for (const std::string& m : handed) {
                    EXPECT_EQ(handed.count(m), 1u) << m;
                    if (tactical.count(m)) {
                        handedTactical.insert(m);
                    } else {
                        // A handed move that is neither capture nor promotion is allowed only at
                        // depth 0, and must still be legal. Whether it really gives check is not
                        // tested here.
                        EXPECT_EQ(qdepth, 0) << m;
                        EXPECT_EQ(legal.count(m), 1u) << m;
                    }
                }
                EXPECT_EQ(handedTactical, tactical);
                ++checked;
            }
        }
    }
    // Guards against passing with nothing compared. Each node counts once per depth, except in
    // check at 0 and -1, where the loop continues early.
    EXPECT_GT(checked, 1000);
}

TEST_F(PickerTest, QuiescenceLosingCapturesComeLast) {
    setUp("6k1/7p/8/n2n4/4P3/7Q/8/R3K3 w - - 0 1");
    const std::vector<Handed> handed = drain("", true, -1);
    // At -1 quiet checks are left out too, so exactly the three captures remain. The losing one is
    // still handed out, after the others.
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0].move, "e4d5");
    EXPECT_EQ(handed[1].move, "a1a5");
    EXPECT_EQ(handed[2].move, "h3h7");
    EXPECT_EQ(handed[2].moveClass, MC_LOSING_CAPTURE);
}

}  // namespace
