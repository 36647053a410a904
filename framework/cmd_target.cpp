// SPDX-License-Identifier: MIT

#include "framework/cmd_target.h"

#include <utility>

namespace marrowbay {

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* ui) {
    const auto it = commands_.find(id);
    if (it == commands_.end()) {
        return false;
    }
    const Entry& entry = it->second;
    if (ui == nullptr) {
        if (!entry.run) {
            return false;
        }
        entry.run();
        return true;
    }
    if (entry.update) {
        entry.update(*ui);
        return true;
    }
    // A command without an update handler is enabled simply because it can run.
    if (entry.run) {
        ui->Enable(true);
        return true;
    }
    return false;
}

void CCmdTarget::MapCommand(unsigned id, Handler handler) {
    commands_[id].run = std::move(handler);
}

void CCmdTarget::MapCommandUI(unsigned id, UpdateHandler update) {
    commands_[id].update = std::move(update);
}

} // namespace marrowbay
