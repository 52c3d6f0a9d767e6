#include "board/text.h"
#include "uci/frontend.h"

void UciFrontEnd::handlePosition() {}

void UciFrontEnd::handleGo() {}

void UciFrontEnd::handleSetOption() {}
