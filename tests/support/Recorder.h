/*
 * Records every listener callback as one string in `calls`, in arrival order, so a test can
 * compare the whole notification sequence, such as "begin 3" and "end 3", with expected text.
 */
#pragma once
// A ControlListener that writes down what controls tell it.
#include "gui/Control.h"

#include <sstream>
#include <string>
#include <vector>

struct Recorder : bz::gui::ControlListener {
    std::vector<std::string> calls;

    void valueChanged(bz::gui::Control* c) override {
        std::ostringstream s;
        s << "changed " << c->tag() << " " << c->value();
        calls.push_back(s.str());
    }
    void controlBeginEdit(bz::gui::Control* c) override {
        calls.push_back("begin " + std::to_string(c->tag()));
    }
    void controlEndEdit(bz::gui::Control* c) override {
        calls.push_back("end " + std::to_string(c->tag()));
    }
};
