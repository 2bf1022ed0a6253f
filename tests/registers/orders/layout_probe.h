#pragma once
// Where the elements of an open dialog stand, for the layout checks of the workers,
// work-order and downtime-reason windows, pickers and cards.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gui/script.h"

namespace layout_probe {

using Place = std::array<double, 4>;   // row, column, width, height

// The first element whose object name or caption is `name`.
inline Place place(gui::Dialog& d, const std::string& name)
{
    for (const gui::Element& e : *d.state().list)
        if (e.id == name || e.caption() == name)
            return {e.row, e.col, e.width, e.height};
    ADD_FAILURE() << "no element " << name;
    return {};
}

// The row of every element, in list order.
inline std::vector<double> rows(gui::Dialog& d)
{
    std::vector<double> out;
    for (const gui::Element& e : *d.state().list)
        out.push_back(e.row);
    return out;
}

// The key codes of the hot keys, in list order.
inline std::vector<int> hot_keys(gui::Dialog& d)
{
    std::vector<int> out;
    for (const gui::Element& e : *d.state().list)
        if (e.kind == gui::DCHOTKEY)
            out.push_back(e.key);
    return out;
}

// "caption" of every element of a kind (with `parent`, only its children), in list order.
inline std::vector<std::string> captions(gui::Dialog& d, gui::Kind kind, const std::string& parent = "")
{
    std::vector<std::string> out;
    for (const gui::Element& e : *d.state().list)
        if (e.kind == kind && (parent.empty() || e.parent == parent))
            out.push_back(e.caption());
    return out;
}

// The widths of the buttons of a toolbar added up: a toolbar its buttons fill exactly
// gives its own width.
inline double buttons_width(gui::Dialog& d, const std::string& toolbar)
{
    double sum = 0;
    for (const gui::Element& e : *d.state().list)
        if (e.kind == gui::DCADDBUTTONXP && e.parent == toolbar)
            sum += e.width;
    return sum;
}

// "caption width" of every column of the table view, in list order.
inline std::vector<std::string> columns(gui::Dialog& d)
{
    std::vector<std::string> out;
    for (const gui::Element& e : *d.state().list)
        if (e.kind == gui::DCBROWSECOL)
            out.push_back(e.caption() + " " + std::to_string(static_cast<int>(e.width)));
    return out;
}

} // namespace layout_probe
