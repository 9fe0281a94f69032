// A fresh application window per test, on the process's one Tk interpreter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app.hpp"
#include "support/idle_platform.hpp"
#include "support/startup_parts.hpp"
#include "support/tk_session.hpp"
#include "support/widget_options.hpp"

namespace zarnu::test_support {

class AppWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_window(tk);
    parts = std::make_unique<StartupParts>();
    app = std::make_unique<KV510FlasherGUI>(tk, platform.platform(), dialogs, parts->carried,
                                            parts->pictures);
    tk.call({"update"});
  }

  std::string cget(const std::string& widget, const char* option) {
    return widget_option(tk, widget, option);
  }
  std::string log_content() { return tk.call({app->log_text(), "get", "1.0", "end-1c"}); }

  tk::Interp& tk = tk_interp();
  IdlePlatform platform;
  RecordingDialogs dialogs;
  std::unique_ptr<StartupParts> parts;
  std::unique_ptr<KV510FlasherGUI> app;
};

}  // namespace zarnu::test_support
