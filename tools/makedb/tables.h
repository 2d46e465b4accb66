// The build of the whole character database.
#pragma once

#include <string>

namespace makedb {

struct Counts {
    long long mj = 0, busyu = 0, hentaikana = 0, itaiji = 0, oldnewucs = 0;
    long long basechar = 0, component = 0, glyphalias = 0, shrinkmap = 0;
    long long radicalFromUnihan = 0; // rows whose busyuNo is not MJ's first radical
};

// Builds output beside it, checks it, and only then puts it in place.
Counts build(const std::string &mojidata, const std::string &radicalPath, const std::string &output);

} // namespace makedb
