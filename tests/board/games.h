// Long legal games from the start position as coordinate move lists, for make/unmake round
// trips. Each was played out move by move with a legality check and covers castling, en
// passant, promotions and underpromotions.
#pragma once

namespace board_test {

// Holds each game as one string of space-separated moves, with White moving first and the sides
// alternating. A move is its from-square, its to-square and, for a promotion, a lower-case piece
// letter for either colour: "e7d8r" takes on d8 and becomes a rook. Castling is written as the
// king's move, "e1g1", and en passant as the pawn's, as in "f7f5 e5f6". Adjacent literals are
// joined, so every piece but a game's last needs its trailing space, or two moves would fuse. A
// comma ends each game; without it two games would become one.
const char* const LongGames[] = {
    // 340 plies. Both castle king side; White takes en passant; rook and queen promotions.
    "e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 g1f3 e7e6 f1e2 f8e7 e1g1 e8g8 h2h3 b7b5 e2b5 h7h5 h3h4 g7g5 "
    "h4g5 c7c6 g5f6 c6b5 f6e7 f8f3 e7d8r g8g7 g2f3 h5h4 d8c8 a7a6 b2b4 a6a5 b4a5 a8a5 c8b8 a5a2 "
    "a1a2 e6e5 f3f4 e5f4 c2c4 d5c4 b8b5 h4h3 f2f3 g7f8 d2d3 c4d3 d1d3 h3h2 a2h2 f8g7 d3d4 g7f7 "
    "d4f4 f7g6 f4d2 g6f7 d2e1 f7g6 f3f4 g6f7 f4f5 f7g8 f1f3 g8f7 f5f6 f7f8 h2h6 f8g8 b5b8 g8f7 "
    "b8b5 f7g8 h6h3 g8f8 f6f7 f8g7 f7f8q g7g6 f8b4 g6g7 f3f1 g7g8 f1f4 g8g7 e1e3 g7g6 e3f3 g6g7 "
    "c1e3 g7g6 b5h5 g6g7 b4d6 g7g8 h5b5 g8g7 b5h5 g7g8 d6d5 g8g7 h3h4 g7g6 f3e2 g6g7 g1f2 g7g6 "
    "d5c4 g6g7 h5h8 g7g6 c4c7 g6g5 f4c4 g5f5 c7c5 f5e6 h8h6 e6d7 c4c2 d7d8 f2f3 d8d7 e2g2 d7d8 "
    "h6h7 d8e8 h7g7 e8d8 c2b2 d8e8 b2e2 e8d8 g7g4 d8e8 f3e4 e8f7 e3h6 f7e6 g2f3 e6d7 c5d4 d7e8 "
    "d4c3 e8e7 c3a3 e7d8 h6g7 d8c7 g7d4 c7c6 f3f4 c6b5 e4e5 b5c6 f4e3 c6b5 e2b2 b5c4 b2d2 c4b5 "
    "g4g2 b5c4 d2f2 c4b5 h4h1 b5c6 h1h2 c6c7 a3b3 c7c6 b3d5 c6c7 h2h5 c7c8 h5g5 c8c7 f2f6 c7c8 "
    "d5g8 c8d7 f6f7 d7c6 g2a2 c6b5 a2d2 b5a4 d2g2 a4b4 d4a7 b4a5 g2g3 a5b4 f7f6 b4a4 e3f4 a4a5 "
    "e5e6 a5a6 a7f2 a6b7 f4c7 b7c7 f6f4 c7c6 g5h5 c6b7 e6d7 b7a6 f4a4 a6b7 d7e8 b7c7 g3d3 c7b8 "
    "g8a2 b8c8 a4h4 c8b8 a2e6 b8b7 d3h3 b7b8 h5e5 b8c7 h3e3 c7b7 e8e7 b7b8 h4g4 b8b7 e7f7 b7b8 "
    "e6b3 b8c8 g4g7 c8d8 b3b2 d8c8 e5e8 c8c7 e8h8 c7c6 b1d2 c6d5 h8f8 d5d6 d2f3 d6c6 f8h8 c6c5 "
    "b2f6 c5b5 f2g3 b5c4 g3f2 c4b4 e3a3 b4a3 h8h6 a3a4 f3h2 a4a3 f2e1 a3b3 h2f3 b3c4 f6g5 c4b3 "
    "f7e8 b3c2 g5e3 c2b2 f3g5 b2c2 e3c5 c2d3 h6h8 d3e2 h8h6 e2e1 c5f8 e1d1 h6h5 d1d2 g7c7 d2e2 "
    "g5e6 e2d2 h5h2 d2d3 h2g2 d3e4 e6c5 e4d5 g2g7 d5c4 c7a7 c4d5 c5e6 d5e6 g7c7 e6d5 f8b4 d5e6 "
    "a7a2 e6d5 b4c3 d5e4 c7b7 e4f4 b7b2 f4g5 a2a5 g5f4 c3c7 f4f3 c7c3 f3f4 b2b5 f4g4 e8f7 g4h4 "
    "a5a3 h4g4 f7e8 g4f4 e8f7 f4e4 c3e1 e4f4 e1d2 f4e4 b5b2 e4e5 a3b3 e5f5 b3b6 f5e4",
    // 322 plies. Both castle queen side; Black takes en passant; a queen and two rook promotions.
    "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8 h2h3 b7b5 h3h4 b5b4 a2a4 b4a3 b2a3 c6d4 "
    "d2d4 a7a5 d4g7 f8g7 d1d5 f5c2 c1c2 d7d5 c3d5 d8d5 h4h5 c7c5 f2f3 f7f5 h5h6 c5c4 h6g7 e7e5 "
    "g7h8q e5f4 h8g8 c8b7 g8d5 b7b8 d5a5 c4c3 a5c3 h7h5 h1h5 b8a7 h5f5 a7a6 f5f4 a6b6 e2e4 b6b7 "
    "a3a4 b7b6 c3c6 b6c6 f4f8 c6b6 a4a5 b6a5 f3f4 a5b4 g2g3 b4c5 g3g4 c5b4 g4g5 b4c5 e4e5 c5d4 "
    "g5g6 d4e3 g6g7 e3f2 g7g8r f2f1 f4f5 f1f2 e5e6 f2e3 g8g7 e3e4 f5f6 e4d4 f8f7 d4c4 c2b1 c4c3 "
    "e6e7 c3b4 e7e8r b4c5 e8f8 c5d6 g1f3 d6c6 g7g3 c6c5 f8c8 c5d5 b1a2 d5e6 a2b2 e6f7 c8h8 f7f6 "
    "g3g7 f6g7 f3g5 g7h8 b2a3 h8g7 a3a4 g7f8 a4b4 f8e8 b4a5 e8e7 g5f3 e7d6 f3h4 d6c6 h4f5 c6c7 "
    "f5g3 c7d6 g3f1 d6e6 a5b6 e6d7 b6a5 d7c6 f1h2 c6b7 h2f3 b7b8 f3e1 b8a7 e1d3 a7b7 a5b4 b7b8 "
    "b4c5 b8c8 d3b4 c8b7 c5d6 b7b8 b4c2 b8b7 c2e1 b7a7 d6d7 a7a8 d7d8 a8b8 e1d3 b8a7 d3b4 a7b8 "
    "b4d3 b8b7 d8e7 b7c7 d3f2 c7b7 f2h1 b7c7 h1g3 c7b7 e7d7 b7a7 d7c7 a7a6 g3h1 a6a7 c7d6 a7b7 "
    "h1g3 b7a7 d6e7 a7b6 e7f8 b6c5 g3h1 c5d6 f8e8 d6d5 e8f7 d5c6 f7g8 c6c7 h1f2 c7d8 g8f7 d8c7 "
    "f7e8 c7d6 f2h1 d6c7 e8f7 c7d6 f7e8 d6c7 e8f8 c7c6 h1f2 c6c7 f2h3 c7c8 h3f2 c8b7 f8f7 b7a8 "
    "f2h3 a8b7 h3g5 b7b8 g5f3 b8c7 f7e7 c7c8 f3g1 c8b8 g1f3 b8c7 f3h4 c7b7 e7e6 b7a7 e6d6 a7a8 "
    "d6c7 a8a7 c7d6 a7b6 h4g6 b6a7 d6d7 a7a8 d7d6 a8b8 g6f8 b8a7 d6c7 a7a8 c7d6 a8a7 d6c6 a7b8 "
    "f8e6 b8a7 c6d5 a7b6 d5e5 b6a5 e5d4 a5b5 d4e3 b5b4 e6d8 b4c3 d8b7 c3b3 e3e2 b3b2 e2f1 b2c3 "
    "f1g1 c3b2 b7c5 b2c1 g1g2 c1b2 c5b7 b2c2 g2f2 c2b3 f2g2 b3b2 g2h3 b2c1 h3g4 c1d2 g4f4 d2e2 "
    "b7d6 e2f1 f4e5 f1e2 e5e6 e2f3 e6e5 f3g2 e5e6 g2f1 d6b7 f1g2 b7c5 g2h1 c5b3 h1h2 b3d4 h2h1 "
    "d4b5 h1h2 e6d7 h2h1 d7c7 h1h2 b5c3 h2g1 c3e2 g1f2 e2d4 f2f1 d4f3 f1e2 c7b8 e2f3",
    // 335 plies. White castles queen side, Black king side; White takes en passant; Black promotes
    // to bishop, queen and knight.
    "e2e4 g8f6 e4e5 d7d5 e5d6 e7d6 d2d4 f8e7 b1c3 e8g8 c1e3 b8c6 d1d2 c8e6 e1c1 e6a2 c3a2 c6d4 "
    "d2d4 b7b5 d4f6 g7f6 e3a7 a8a7 f1b5 d6d5 d1d5 d8d5 h2h4 d5g2 f2f3 g2h1 c2c3 h1h4 c3c4 a7a2 "
    "f3f4 h4f4 c1d1 h7h6 c4c5 a2b2 b5d7 c7c6 d7c6 h6h5 c6b5 b2b5 d1c2 e7c5 g1f3 f4f3 c2c1 c5a7 "
    "c1c2 f6f5 c2c1 f5f4 c1d2 a7g1 d2c1 f8d8 c1c2 f7f5 c2c1 h5h4 c1c2 f3d1 c2c3 f4f3 c3c4 f3f2 "
    "c4b5 f2f1b b5b4 f5f4 b4c3 h4h3 c3b4 h3h2 b4a5 h2h1q a5b4 f4f3 b4a5 f3f2 a5b6 d8d7 b6c5 d1a4 "
    "c5b6 d7f7 b6c5 a4b5 c5d4 g8h7 d4e3 b5e8 e3d4 e8g8 d4e3 g8g3 e3d2 h1h5 d2c2 g3d6 c2b2 f7a7 "
    "b2c1 f1b5 c1b2 f2f1n b2c2 b5d3 c2c3 g1h2 c3b3 a7e7 b3a4 e7d7 a4b3 d6f6 b3a2 h5h4 a2a3 h7h6 "
    "a3b3 h4e4 b3a2 e4h4 a2b3 d3b1 b3a3 f6g5 a3b3 g5a5 b3b2 h6h5 b2b1 h4g5 b1b2 h2e5 b2b3 a5c3 "
    "b3a4 g5d8 a4b5 e5d4 b5a6 c3e1 a6b5 e1d2 b5c6 d4g7 c6b5 g7e5 b5c6 e5g3 c6b5 d2g2 b5a6 h5h4 "
    "a6b5 g3h2 b5c4 g2c6 c4b4 h2g1 b4a3 g1d4 a3b3 c6b6 b3a2 b6c6 a2b1 d8h8 b1a2 c6b7 a2a3 h8h6 "
    "a3a2 h4g3 a2a3 b7a7 a3b4 h6c6 b4b3 a7b6 b3a3 d4e3 a3a2 c6g6 a2a3 g6f7 a3a4 b6g6 a4b5 e3c5 "
    "b5a4 c5a7 a4a3 f7e8 a3a2 d7d3 a2a1 d3c3 a1a2 g6e6 a2b2 c3c6 b2a3 e8c8 a3b2 e6f5 b2a1 a7g1 "
    "a1a2 f5d3 a2b2 c8f8 b2a1 g3h2 a1b2 c6c7 b2a1 d3f5 a1b2 g1e3 b2b3 f8g8 b3b4 f5e5 b4a3 g8g7 "
    "a3a2 c7c3 a2b2 e5c5 b2a2 e3c1 a2a1 c3g3 a1a2 g7d4 a2b1 c5d5 b1c1 d5g2 c1b1 d4d6 b1c1 g2f3 "
    "c1b2 g3g8 b2a2 f3e2 a2b1 e2d3 b1a2 g8b8 a2a1 b8b3 a1a2 d6c6 a2a1 d3f5 a1a2 b3b2 a2b2 f5d7 "
    "b2a3 c6c2 a3b4 d7e7 b4b5 h2h3 b5a5 c2b1 a5a4 h3g3 a4a5 e7g7 a5a6 b1e1 a6b6 f1h2 b6c6 g7g6 "
    "c6c7 g6e8 c7b6 e8e2 b6a7 h2g4 a7a8 e1h1 a8b8 e2a6 b8c7 h1b7 c7d8 b7b2 d8d7 b2g2 d7e7 a6a3 "
    "e7f7 g3f2 f7g8 g2a8 g8f7 a8h1 f7e6 a3a8 e6e7 f2g1 e7d7 h1h4 d7e6 h4h1 e6f5 a8e8 f5g4 h1h7 "
    "g4f4 e8e5 f4e5 g1h2 e5d4 h7h3 d4c4 h3a3 c4b5 a3a6 b5a6",
};

}  // namespace board_test
