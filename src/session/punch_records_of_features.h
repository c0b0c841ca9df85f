#pragma once

// The punch collection the flat-pattern exports draw from: one punch
// record per punch feature of a part, older and newer kinds alike, and one
// per copy a rectangular or circular pattern makes of it. Installed by
// start_layers().

#include "export/contours_geo/punch_record_filing.h"
#include "export/contours_geo/punch_record_sets.h"

namespace session {

class PunchRecordsOfFeatures final : public PunchRecordCollector {
public:
    // With the switches of the profile's "Export DXF" section.
    bool collect(const smpart& part, PunchRecordArrays& arrays, std::string& message) override;
    // A circular pattern in row mode whose punch has no measure origin has
    // no centre to turn about: its copies are left out and the message
    // names the pattern; every other record is collected and the answer is
    // true.
    bool collect_with(const smpart& part, const PunchCollectionSwitches& switches, PunchRecordArrays& arrays,
                      std::string& message) override;
};

// The profile's switches: "m_blnPunchSaveNegativePunchFeatures" (cutting
// punches, default off) and "m_blnPunchSavePositivePunchFeatures" (formed
// punches, default on).
PunchCollectionSwitches punch_collection_switches_of_profile();

}  // namespace session
