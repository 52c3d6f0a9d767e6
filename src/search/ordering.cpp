// Move ordering: class bonuses, the static exchange evaluation and the scoring passes that
// the staged pickers run over freshly generated moves.
#include "board/keys.h"
#include "board/magic.h"
#include "board/tables.h"
#include "search/search.h"

const int MoveClassBonus[11] = {
    0,       // MC_UNSCORED
    80000,   // MC_HASH_MOVE
    60000,   // MC_GOOD_CAPTURE
    95000,   // MC_CAPTURE_PROMOTION
    90000,   // MC_PROMOTION
    45000,   // MC_KILLER_1
    40000,   // MC_KILLER_2
    1000,    // MC_QUIET
    -12000,  // MC_LOSING_CAPTURE
    50050,   // MC_CASTLING
    50000,   // MC_UNSAFE_CAPTURE
};

namespace {

// A capture sequence uses every piece at most once, so even a board filled from a FEN with
// 64 pieces needs at most 65 gain entries.
constexpr int GAIN_ENTRIES = 66;

// The piece-square table is read directly (what Position::getPsqValue returns) so that this
// per-move sum stays inline.
inline int quietScore(const Search& search, const Position& pos, const Move& m, int piece) {
    const int* psq = PsqTable[pos.phase][piece];
    return search.history[piece][m.to] + psq[m.to] - psq[m.from] + MoveClassBonus[MC_QUIET];
}

}  // namespace

int Search::staticExchange(const Position& pos, const Move& move) const {
    const int t = move.to;
    const int piece = pos.board[move.from];
    const int them = ColorOf[piece] ^ 1;
    Bitboard occupied = pos.occupied();
    int gain[GAIN_ENTRIES];

    const int victim = pos.board[t];
    if (victim != NO_PIECE) {
        if (PieceTypeOf[victim] == KING) return 12800;
        gain[0] = PieceValue[victim];
    } else if (pos.isEnPassant(move)) {
        gain[0] = PieceValue[PieceOf[them][PAWN]];
        occupied &= ~SquareBB[pos.epSquare];
    } else {
        gain[0] = 0;
    }

    const Bitboard* bb = pos.pieceBB;
    const Bitboard diagonalSliders =
        bb[WHITE_BISHOP] | bb[BLACK_BISHOP] | bb[WHITE_QUEEN] | bb[BLACK_QUEEN];
    const Bitboard straightSliders = bb[WHITE_ROOK] | bb[BLACK_ROOK] | bb[WHITE_QUEEN] | bb[BLACK_QUEEN];

    Bitboard attackers = (KnightAttacks[t] & (bb[WHITE_KNIGHT] | bb[BLACK_KNIGHT])) |
                         (KingAttacks[t] & (bb[WHITE_KING] | bb[BLACK_KING])) |
                         (BlackPawnAttacks[t] & bb[WHITE_PAWN]) | (WhitePawnAttacks[t] & bb[BLACK_PAWN]) |
                         (bishopAttacks(t, occupied) & diagonalSliders) |
                         (rookAttacks(t, occupied) & straightSliders);
    Bitboard seen = 0;

    int onTarget = piece;
    int fromSquare = move.from;
    int depth = 0;
    int side = them;

    for (;;) {
        seen |= attackers;
        gain[depth + 1] = PieceValue[onTarget] - gain[depth];

        const Bitboard fromBB = SquareBB[fromSquare];
        occupied &= ~fromBB;
        attackers &= ~fromBB;

        // Only a kind with sliders not yet seen can add x-ray attackers.
        const Bitboard unseenDiagonal = diagonalSliders & ~seen;
        const Bitboard unseenStraight = straightSliders & ~seen;
        if (unseenDiagonal) attackers |= bishopAttacks(t, occupied) & unseenDiagonal;
        if (unseenStraight) attackers |= rookAttacks(t, occupied) & unseenStraight;

        if (depth + 2 >= GAIN_ENTRIES) break;
        // The least valuable attacker of the side to recapture; most sequences end with none.
        const Bitboard ours = attackers & pos.colorBB[side];
        if (!ours) break;
        const Bitboard* own = bb + PieceOf[side][PAWN];  // the side's six piece sets, pawn to king
        int next = NO_SQUARE;
        for (int type = PAWN; type <= KING; ++type) {
            const Bitboard mine = ours & own[type];
            if (mine) {
                next = lowestSquare(mine);
                break;
            }
        }
        if (next == NO_SQUARE) break;
        onTarget = pos.board[next];
        fromSquare = next;
        ++depth;
        side ^= 1;
    }

    for (int i = depth - 1; i >= 0; --i) {
        const int declined = -gain[i];
        gain[i] = -(declined > gain[i + 1] ? declined : gain[i + 1]);
    }
    return gain[0];
}

void Search::scoreQuiets(const Position& pos, MoveList& list) {
    // Everything read per move is loaded once, before the loop: the score stores below are ints
    // like the board and the tables, and could otherwise force those reads again per move (this
    // keeps perft and the search's quiet stage at their speed).
    const int* board = pos.board;
    const int (*psq)[65] = PsqTable[pos.phase];
    const uint64_t count = list.count;
    list.savedCurrent = list.current;
    for (uint64_t i = list.current; i < count; ++i) {
        Move& m = list.moves[i];
        const int moveClass = m.moveClass;
        if (moveClass != MC_UNSCORED) {
            m.score += MoveClassBonus[moveClass];
            continue;
        }
        const int from = m.from;
        const int to = m.to;
        const int piece = board[from];
        const int victim = board[to];
        if (victim != NO_PIECE) {
            const int balance = PieceValue[victim] - PieceValue[piece];
            const int scored = balance < 0 ? MC_UNSAFE_CAPTURE : MC_GOOD_CAPTURE;
            m.moveClass = scored;
            m.score = balance + MoveClassBonus[scored];
        } else if (pos.isEnPassant(m)) {
            m.moveClass = MC_GOOD_CAPTURE;
            m.score = MoveClassBonus[MC_GOOD_CAPTURE];
        } else {
            m.moveClass = MC_QUIET;
            m.score = history[piece][to] + psq[piece][to] - psq[piece][from] + MoveClassBonus[MC_QUIET];
        }
    }
    list.current = list.savedCurrent;
}

void Search::scoreEvasions(const Position& pos, MoveList& list) {
    // A reply that leaves its piece en prise sinks this far below its kind.
    constexpr int EN_PRISE_PENALTY = 10000;
    list.savedCurrent = list.current;
    for (uint64_t i = list.current; i < list.count; ++i) {
        Move& m = list.moves[i];
        if (m.moveClass != MC_UNSCORED) {
            m.score += MoveClassBonus[m.moveClass];
            continue;
        }
        const int piece = pos.board[m.from];
        const int victim = pos.board[m.to];
        if (victim != NO_PIECE) {
            const int balance = PieceValue[victim] - PieceValue[piece];
            if (balance >= 0) {
                m.moveClass = MC_GOOD_CAPTURE;
                m.score = balance + MoveClassBonus[MC_GOOD_CAPTURE];
            } else {
                const int s = staticExchange(pos, m);
                m.moveClass = MC_UNSAFE_CAPTURE;
                m.score = (s < 0 ? s - EN_PRISE_PENALTY : balance) + MoveClassBonus[MC_UNSAFE_CAPTURE];
            }
        } else if (pos.isEnPassant(m)) {
            m.moveClass = MC_GOOD_CAPTURE;
            m.score = MoveClassBonus[MC_GOOD_CAPTURE];
        } else {
            const int s = staticExchange(pos, m);
            m.moveClass = MC_QUIET;
            m.score = s < 0 ? s - EN_PRISE_PENALTY + MoveClassBonus[MC_QUIET] : quietScore(*this, pos, m, piece);
        }
    }
    list.current = list.savedCurrent;
}
