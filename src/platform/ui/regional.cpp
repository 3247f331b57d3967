/*
 * A single process-wide Regional, built with its defaults on first use, is read and replaced
 * through these two functions.
 */
#include "platform/ui/regional.h"

namespace ui {

namespace {
Regional& actual() {
    static Regional r;
    return r;
}
}  // namespace

const Regional& regional() { return actual(); }
void EstablecerRegional(const Regional& r) { actual() = r; }

}  // namespace ui
