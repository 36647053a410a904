// SPDX-License-Identifier: MIT

#pragma once

// Command targets: objects that bind command ids to handlers (their command map) and take part
// in routing a command from the menu or an accelerator to whoever handles it.

#include <functional>
#include <map>

namespace marrowbay {

// The state a command asks for when a menu shows it or an indicator is drawn.
class CCmdUI {
  public:
    explicit CCmdUI(unsigned id) : id_(id) {}
    unsigned ID() const { return id_; }
    void Enable(bool on = true) { enabled_ = on; }
    void SetCheck(bool on = true) {
        checked_ = on;
        checkable_ = true;
    }
    bool Enabled() const { return enabled_; }
    bool Checked() const { return checked_; }
    // Whether the handler gave the command a check state at all, checked or not: its menu item
    // is then a check item.
    bool Checkable() const { return checkable_; }

  private:
    unsigned id_;
    bool enabled_ = true;
    bool checked_ = false;
    bool checkable_ = false;
};

class CCmdTarget {
  public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Without ui: runs the command when this target handles it. With ui: lets the handler fill in
    // the command's state. Either way, true when this target handles the command.
    virtual bool OnCmdMsg(unsigned id, CCmdUI* ui);

  protected:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    // The command map: called from constructors.
    void MapCommand(unsigned id, Handler handler);
    void MapCommandUI(unsigned id, UpdateHandler update);

  private:
    struct Entry {
        Handler run;
        UpdateHandler update;
    };
    std::map<unsigned, Entry> commands_;
};

} // namespace marrowbay
