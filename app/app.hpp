// The updater's one application object: all state of the program, and the window's parts.
//
// Member functions are defined in the folder of their subsystem, each in a file named app_*.cpp
// that holds members and nothing else: the constructor in app/app.cpp, extract_files in payload/,
// the window sections and reporting in ui/, the update in update/. They are thin: the parts they
// drive are classes and functions of their own layer.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payload/carried_files.hpp"
#include "platform/platform.hpp"
#include "ui/dialogs.hpp"
#include "ui/gui_thread.hpp"
#include "ui/scrolling_content.hpp"
#include "ui/start_button.hpp"
#include "ui/status_panel.hpp"
#include "ui/step_images.hpp"
#include "ui/tk.hpp"
#include "update/update_reporter.hpp"
#include "update/update_sequence.hpp"

namespace zarnu {

class KV510FlasherGUI : public UpdateReporter {
 public:
  // Builds the whole window on root; afterwards the application is ready for the main loop.
  // carried_files and step_pictures are at work since main made them; the constructor takes
  // their results where its steps stand.
  KV510FlasherGUI(tk::Interp& root, Platform platform, Dialogs& dialogs,
                  CarriedFiles& carried_files, PreparedStepImages& step_pictures);
  KV510FlasherGUI(const KV510FlasherGUI&) = delete;
  KV510FlasherGUI& operator=(const KV510FlasherGUI&) = delete;

  // Start-up (payload/app_extract_files.cpp, ui/app_instruction_frame.cpp).
  void extract_files();
  std::map<int, std::optional<std::string>> load_images();

  // Window sections (ui/app_window.cpp, app_instruction_frame.cpp, app_status_frame.cpp). parent
  // is the Tk path of the content frame.
  void setup_ui();
  void setup_instruction_frame(const std::string& parent);
  void setup_button_frame(const std::string& parent);
  void setup_status_frame(const std::string& parent);
  // Scrolls the content so that the status panel shows, as far as the window allows.
  void scroll_status_into_view();
  void on_mousewheel(double delta);

  // Start button states.
  void set_button_normal() override;
  void set_button_running();

  // Reporting; callable from the GUI thread and from the update worker, where each call is
  // carried out on the GUI thread.
  void log(std::string_view message) override;
  void log_lines(const std::vector<LogLine>& lines) override;
  void set_status(std::string_view message, std::optional<double> progress = std::nullopt) override;
  void show_error(std::string_view message) override;
  void show_info(std::string_view title, std::string_view message) override;

  // The update (update/app_update_process.cpp): checks its files, then runs it on a worker.
  void start_update();
  void update_process();

  tk::Interp& root;
  const std::string bg_color = "#f5f5f5";
  const std::string accent_color = "#2196F3";
  const std::string success_color = "#4CAF50";
  std::optional<std::string> firmware_file;
  std::optional<std::string> bossac_path;
  // Why writing the files out failed, in German; none when it did not.
  std::optional<std::string> extraction_failure;
  // The two files, written at start and checked again and handed to the tool at each update.
  CarriedFiles& carried_files;
  PreparedStepImages& step_pictures;
  std::string version_name;
  ToolTimeLimits tool_limits;
  // Observable values: names of the Tcl variables bound to the status label and the progress bar.
  static constexpr const char* status_text = StatusPanel::kStatusVariable;
  static constexpr const char* progress = StatusPanel::kProgressVariable;
  // Step number to the name of its Tk photo image, or none.
  std::map<int, std::optional<std::string>> images;
  // Tk paths of the widgets that are used after they were built.
  const std::string& start_btn() const { return start_button_->path(); }
  const std::string& canvas() const { return content_->canvas(); }
  const std::string& status_label() const { return status_panel_->label(); }
  const std::string& progress_bar() const { return status_panel_->progress_bar(); }
  const std::string& log_frame() const { return status_panel_->log_frame(); }
  const std::string& log_text() const { return status_panel_->log_text(); }

  Platform platform;
  Dialogs& dialogs;
  GuiThread gui;

 private:
  // The window's parts, built by setup_ui.
  std::optional<ScrollingContent> content_;
  std::optional<StartButton> start_button_;
  std::optional<StatusPanel> status_panel_;
};

}  // namespace zarnu
