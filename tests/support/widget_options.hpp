// Tables of the options that widgets carry and that pack gave them, checked row by row.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tk.hpp"

namespace zarnu::test_support {

struct WidgetOption {
  std::string widget;
  const char* option;
  std::string value;
};

inline std::string widget_option(tk::Interp& tk, const std::string& widget, const char* option) {
  return tk.call({widget, "cget", option});
}

inline std::string pack_option(tk::Interp& tk, const std::string& widget, const char* option) {
  return tk.call({"dict", "get", tk.call({"pack", "info", widget}), option});
}

// Each row's option as the widget carries it.
inline void expect_widget_options(tk::Interp& tk, const std::vector<WidgetOption>& table) {
  for (const WidgetOption& row : table) {
    EXPECT_EQ(widget_option(tk, row.widget, row.option), row.value)
        << row.widget << " " << row.option;
  }
}

// Each row's option as pack gave it to the widget.
inline void expect_pack_options(tk::Interp& tk, const std::vector<WidgetOption>& table) {
  for (const WidgetOption& row : table) {
    EXPECT_EQ(pack_option(tk, row.widget, row.option), row.value)
        << row.widget << " " << row.option;
  }
}

}  // namespace zarnu::test_support
