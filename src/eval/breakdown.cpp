/*
 * Turns a filled evaluation record into text, one labelled integer per line, and changes nothing
 * in it. The term lines blend each packed score by the position's phase, while the endgame and
 * middlegame lines show the two halves of a side's summed terms unblended. Each blended line is
 * truncated on its own, so the lines need not add up exactly to the final score.
 */
#include <string>

#include "eval/terms.h"

namespace {

void addLine(std::string& out, const char* label, int value) {
    out += label;
    out += std::to_string(value);
    out += '\n';
}

}  // namespace

std::string formatBreakdown(const EvalTerms& t) {
    const Position& pos = *t.position;
    const int phase = pos.phase;
    const int totalWhite = packedTotal(t, WHITE);
    const int totalBlack = packedTotal(t, BLACK);
    std::string out;
    out.reserve(512);
    // Material is printed less MATE_SCORE: a stored 15900 shows as 900.
    addLine(out, "Material[WHITE]:          ", pos.material[WHITE] - MATE_SCORE);
    addLine(out, "Material[BLACK]:          ", pos.material[BLACK] - MATE_SCORE);
    addLine(out, "Pieces(PST&Other)[WHITE]: ", interpolatePacked(t.pieces[WHITE], phase));
    addLine(out, "Pieces(PST&Other)[BLACK]: ", interpolatePacked(t.pieces[BLACK], phase));
    addLine(out, "Pawns[WHITE]:             ", interpolatePacked(t.pawns[WHITE], phase));
    addLine(out, "Pawns[BLACK]:             ", interpolatePacked(t.pawns[BLACK], phase));
    addLine(out, "Mobility&Space[WHITE]:    ", interpolatePacked(t.mobility[WHITE], phase));
    addLine(out, "Mobility&Space[BLACK]:    ", interpolatePacked(t.mobility[BLACK], phase));
    addLine(out, "Pieces threats[WHITE]:    ", interpolatePacked(t.pieceThreats[WHITE], phase));
    addLine(out, "Pieces threats[BLACK]:    ", interpolatePacked(t.pieceThreats[BLACK], phase));
    addLine(out, "King threats[WHITE]:      ", interpolatePacked(t.kingThreats[WHITE], phase));
    addLine(out, "King threats[BLACK]:      ", interpolatePacked(t.kingThreats[BLACK], phase));
    // Material is not part of these totals.
    addLine(out, "Endgame score(WHITE):    ", packedEg(totalWhite));
    addLine(out, "Endgame score(BLACK):    ", packedEg(totalBlack));
    addLine(out, "Middlegame score(WHITE): ", packedMg(totalWhite));
    addLine(out, "Middlegame score(BLACK): ", packedMg(totalBlack));
    // The last line reads from White's side whoever is to move.
    const int white = pos.sideToMove == WHITE ? t.score : -t.score;
    out += "Main eval:                ";
    // The sign is written separately so that a positive score shows a plus: 35 gives +35, -35
    // gives -35 and 0 stays unsigned.
    if (white > 0) out += '+';
    if (white < 0) out += '-';
    out += std::to_string(white < 0 ? -white : white);
    out += '\n';
    return out;
}
