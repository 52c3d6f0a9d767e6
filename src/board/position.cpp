// Setting a position up: the FEN reader, the start position, coordinate move lists, copying and
// the from-scratch key computations. Text from a GUI is applied without legality tests, but no
// text may leave the mailbox, bitboards, counts and keys disagreeing.
#include "board/position.h"

#include <cctype>
#include <cstring>

#include "board/text.h"

namespace {

// Keeps counting on from any half-move clock free of overflow; anything at or above 100 plies
// already reads as a fifty-move draw.
constexpr int MAX_FIFTY_MOVE_COUNTER = 1 << 20;

// The text up to the first space (all of it without one).
std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// Square code of two characters as the move and en-passant fields compute it.
int squareFromText(unsigned char file, unsigned char rank) { return file + 8 * rank - 489; }

bool onBoard(int square) { return square >= 0 && square < 64; }

int castleRightsFrom(const std::string& field, const char* both, const char* king, const char* queen) {
    if (contains(field, both)) return CASTLE_KING_SIDE | CASTLE_QUEEN_SIDE;
    if (contains(field, king)) return CASTLE_KING_SIDE;
    if (contains(field, queen)) return CASTLE_QUEEN_SIDE;
    return 0;
}

}  // namespace

Position::Position() { setStartPosition(); }

Position::Position(const Position& other) { copyFrom(other); }

Position& Position::operator=(const Position& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

Position::~Position() {}

void Position::copyFrom(const Position& other) {
    key = other.key;
    pawnKey = other.pawnKey;
    for (int p = 0; p < 13; ++p) {
        pieceBB[p] = other.pieceBB[p];
        pieceCount[p] = other.pieceCount[p];
    }
    for (int c = WHITE; c <= BLACK; ++c) {
        castleRights[c] = other.castleRights[c];
        castled[c] = other.castled[c];
        colorBB[c] = other.colorBB[c];
        colorCount[c] = other.colorCount[c];
        material[c] = other.material[c];
        psqScore[c] = other.psqScore[c];
    }
    for (int c = 0; c < 3; ++c) kingSquare[c] = other.kingSquare[c];
    epSquare = other.epSquare;
    sideToMove = other.sideToMove;
    for (int s = 0; s < 65; ++s) board[s] = other.board[s];
    for (int i = 0; i < KEY_HISTORY_SIZE; ++i) keyHistory[i] = other.keyHistory[i];
    ply = other.ply;
    fiftyMoveCounter = other.fiftyMoveCounter;
    phase = other.phase;
    inCheck = other.inCheck;
}

void Position::setFromFen(const std::string& fen) {
    const std::string placement = firstWord(fen) + "/";
    const std::string rest = extractAfter(fen, " ");
    const std::string afterSide = extractAfter(rest, " ");
    const std::string afterCastling = extractAfter(afterSide, " ");
    const std::string afterEnPassant = extractAfter(afterCastling, " ");
    const std::string sideField = firstWord(rest);
    const std::string castlingField = firstWord(afterSide);
    const std::string enPassantField = firstWord(afterCastling);
    const std::string halfMoveField = firstWord(afterEnPassant);
    const std::string fullMoveText = extractAfter(afterEnPassant, " ");

    key = 0;
    pawnKey = 0;
    for (int p = 0; p < 13; ++p) {
        pieceBB[p] = 0;
        pieceCount[p] = 0;
    }
    for (int s = 0; s < 65; ++s) board[s] = NO_PIECE;
    for (Key& k : keyHistory) k = 0;
    for (int c = WHITE; c <= BLACK; ++c) {
        colorBB[c] = 0;
        colorCount[c] = 0;
        material[c] = 0;
        psqScore[c] = 0;
        castleRights[c] = 0;
        castled[c] = false;
    }
    colorBB[NO_COLOR] = ~Bitboard{0};
    epSquare = NO_SQUARE;
    for (int& k : kingSquare) k = NO_SQUARE;
    inCheck = false;
    ply = 0;
    fiftyMoveCounter = 0;

    // Each rank is read from its last character to its first, the square counting down from
    // h8 without a reset between ranks, so a well-formed rank lands on its own eight squares.
    int square = 63;
    size_t rankStart = 0;
    for (size_t cut = placement.find('/'); cut != std::string::npos; cut = placement.find('/', rankStart)) {
        for (size_t i = cut; i > rankStart; --i) {
            const unsigned char c = static_cast<unsigned char>(placement[i - 1]);
            const char* letter = c ? std::strchr(PieceLetters, c) : nullptr;
            if (letter && letter - PieceLetters < NO_PIECE) {
                // A piece below a1 has no square; it and everything after it is dropped.
                if (square >= 0) putPiece(static_cast<int>(letter - PieceLetters), square);
                --square;
            } else if (std::isalpha(c)) {
                --square;
            } else if (c >= '0' && c <= '9') {
                square -= parseDigit(static_cast<char>(c));
            }
        }
        rankStart = cut + 1;
    }

    sideToMove = !sideField.empty() && sideField[0] == 'w' ? WHITE : BLACK;
    const int them = sideToMove ^ 1;

    castleRights[WHITE] = castleRightsFrom(castlingField, "KQ", "K", "Q");
    castleRights[BLACK] = castleRightsFrom(castlingField, "kq", "k", "q");
    // A right is only kept with its king and rook at home, which making castling relies on.
    for (int c = WHITE; c <= BLACK; ++c) {
        if (board[Castlings[c][CASTLE_KING_SIDE].kingFrom] != PieceOf[c][KING]) castleRights[c] = 0;
        for (const int wing : {CASTLE_KING_SIDE, CASTLE_QUEEN_SIDE})
            if (board[Castlings[c][wing].rookFrom] != PieceOf[c][ROOK]) castleRights[c] &= ~wing;
    }

    // The field names the square the pawn passed; the stored square is the pawn's own, and it
    // only counts when the side that just moved has a pawn there to be taken.
    if (enPassantField.size() >= 2 && enPassantField[0] >= 'a' && enPassantField[0] <= 'h' &&
        enPassantField[1] >= '1' && enPassantField[1] <= '8') {
        const int passed = squareFromText(static_cast<unsigned char>(enPassantField[0]),
                                          static_cast<unsigned char>(enPassantField[1]));
        const int pawnSquare = sideToMove == BLACK ? passed + 8 : passed - 8;
        if (onBoard(pawnSquare) && board[pawnSquare] == PieceOf[them][PAWN]) epSquare = pawnSquare;
    }

    // The half-move clock is read as any number is (its low 32 bits, sign included). A negative
    // clock only shortens the repetition look-back, so it stays; only the top is capped.
    const int halfMoves = parseInt(halfMoveField);
    fiftyMoveCounter = halfMoves > MAX_FIFTY_MOVE_COUNTER ? MAX_FIFTY_MOVE_COUNTER : halfMoves;
    // The move number is range-tested as the full number written, so a huge value cannot wrap
    // into range.
    const int64_t fullMoves = parseLong(fullMoveText);
    ply = fullMoves >= 0 && fullMoves < KEY_HISTORY_SIZE ? static_cast<int>(fullMoves) : 0;

    key = computeKey();
    pawnKey = computePawnKey();
    keyHistory[ply & KEY_HISTORY_MASK] = key;

    const int computed = computePhase();
    phase = computed > 31 ? 32 : computed < 1 ? 0 : computed;
}

void Position::setStartPosition() { setFromFen(StartFen); }

void Position::setStartPositionAndMoves(const std::string& moves) {
    setStartPosition();
    playMoves(moves);
}

void Position::playMoves(const std::string& moves) {
    std::string text = moves + " ";
    squeezeSpaces(text);
    size_t start = 0;
    for (size_t cut = text.find(' '); cut != std::string::npos; cut = text.find(' ', start)) {
        const std::string token = text.substr(start, cut - start);
        start = cut + 1;
        if (token.size() < 4) continue;
        const int from = squareFromText(static_cast<unsigned char>(token[0]), static_cast<unsigned char>(token[1]));
        const int to = squareFromText(static_cast<unsigned char>(token[2]), static_cast<unsigned char>(token[3]));
        // A move that names no square, stays put or starts from an empty square has nothing
        // to make; making it would corrupt the board or the keys.
        if (!onBoard(from) || !onBoard(to) || from == to || board[from] == NO_PIECE) continue;
        int promotion = NO_PIECE;
        if (token.size() > 4) {
            switch (token[4]) {
                case 'q': promotion = PieceOf[sideToMove][QUEEN]; break;
                case 'r': promotion = PieceOf[sideToMove][ROOK]; break;
                case 'n': promotion = PieceOf[sideToMove][KNIGHT]; break;
                case 'b': promotion = PieceOf[sideToMove][BISHOP]; break;
                default: break;
            }
        }
        UndoRecord scratch;
        doMove(Move{from, to, promotion, 0, MC_UNSCORED}, scratch);
    }
}

int Position::computePhase() const {
    const int minors = pieceCount[WHITE_KNIGHT] + pieceCount[BLACK_KNIGHT] + pieceCount[WHITE_BISHOP] +
                       pieceCount[BLACK_BISHOP];
    const int rooks = pieceCount[WHITE_ROOK] + pieceCount[BLACK_ROOK];
    const int queens = pieceCount[WHITE_QUEEN] + pieceCount[BLACK_QUEEN];
    return 48 - 2 * minors - 4 * rooks - 8 * queens;
}

Key Position::computeKey() const {
    Key k = 0;
    for (int s = 0; s < 64; ++s)
        if (board[s] != NO_PIECE) k ^= PieceSquareKeys[board[s]][s];
    k ^= CastleKeys[CastleIndex[castleRights[WHITE]][castleRights[BLACK]]];
    if (epSquare != NO_SQUARE) k ^= EnPassantKeys[FileOf[epSquare]];
    return k ^ SideKeys[sideToMove];
}

Key Position::computePawnKey() const {
    Key k = 0;
    for (int s = 0; s < 64; ++s)
        if (board[s] == WHITE_PAWN || board[s] == BLACK_PAWN) k ^= PieceSquareKeys[board[s]][s];
    return k;
}

Key Position::getExclusionKey() const { return key ^ ExclusionKey; }

int Position::getPsqValue(int piece, int square, int atPhase) const { return PsqTable[atPhase][piece][square]; }
