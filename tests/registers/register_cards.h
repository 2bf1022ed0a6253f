#pragma once
// The five registers' cards as an operator opens them from their lists, each with the button
// that is its way out.
#include <functional>

#include "registers/articles/articles_window.h"
#include "registers/downtime/downtime_window.h"
#include "registers/machines/machines_window.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_window.h"

namespace registers_test {

struct CardToOpen {
    const char* name;
    const char* way_out;
    std::function<void()> open;
};

inline const CardToOpen kCards[] = {
    {"articles-card", "Exit", [] { registers::articles::ARTIKLI___BROWSER(true); }},
    {"workers-card", "Exit", [] { registers::workers::RADNICI_BROWSER(true); }},
    {"orders-card", "OK", [] { registers::orders::NALOZI_BROWSER(true); }},
    {"downtime-card", "Exit", [] { registers::downtime::ZASTOJ___BROWSER(true); }},
    {"machines-card", "Exit", [] { registers::machines::MASHINE_BROWSER(false); }},
};

} // namespace registers_test
