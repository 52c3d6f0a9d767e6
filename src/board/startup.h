// The board's constant tables that start-up builds, in their fixed order.
#pragma once

// Magic attack tables, then the fixed-seed generator, the square distances, and the hash keys
// and piece-square tables drawn from that generator. The keys depend on the order.
void initStartupTables();
