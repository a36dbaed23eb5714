#pragma once

#include "ui/unit1.h"
#include "ui/unit2.h"

namespace ui {

// The program's two windows, built in start-up order: the selection window first, so that it is
// the main window, then the answer sheet, hidden until a year is chosen. While they live they are
// the Form1 and Form2 that the handlers reach each other by.
//
// The program, its benchmarks, its tools and its tests all build the windows through this one
// owner, so that what is measured and tested is what runs.
class AppWindows {
public:
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    TForm1 form1; // the main window: closing it ends the program
    TForm2 form2;
};

} // namespace ui
