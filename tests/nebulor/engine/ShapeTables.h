#pragma once

#include <memory>
#include <vector>

#include "nebulor/engine/CZIRKWaveTable.h"

// A table of the test's own: four positions of plain shapes, in another order for each bank,
// so nothing another test left in the process reaches it.
template <typename Host>
std::shared_ptr<CZIRKWaveTable> fourShapeTable (Host& host, int bank)
{
    auto table = std::make_shared<CZIRKWaveTable> (host);
    table->addPositions (4);
    const int shapes[] = { 1, 2, 3, 5 };
    for (int pos = 0; pos < 4; ++pos)
    {
        std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength, 0.0f);
        CZIRKWaveTable::generateWaveform (cycle.data(), shapes[(pos + bank) % 4]);
        table->setNaiveTable (pos, std::move (cycle), false, 0);
    }
    return table;
}
