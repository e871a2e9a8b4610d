#include "platform/ads/simulated_banner_view.h"

#include "platform/ads/empty_unit_note.h"

namespace rl::ads {

SimulatedBannerView::SimulatedBannerView(AdSimulation& simulation, std::string unitId, AdSize size,
                                         AdPosition position)
    : m_simulation(simulation), m_unitId(std::move(unitId)), m_size(size), m_position(position) {}

void SimulatedBannerView::load(const AdRequest&) {
    ++m_loads;
    noteEmptyUnit("banner", m_unitId);
    m_simulation.scheduleLoad(weak_from_this());
}

void SimulatedBannerView::show() {
    m_simulation.throwIfFailing("banner show");
    m_visible = true;
}

void SimulatedBannerView::hide() { m_visible = false; }

// A banner that has an ad keeps it when a reload finds none, as real views do.
void SimulatedBannerView::completeLoad(bool filled) {
    if (filled && !m_unitId.empty()) m_loaded = true;
}

}  // namespace rl::ads
