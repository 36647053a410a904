// SPDX-License-Identifier: MIT

#pragma once

// Everything a program keeps under resource ids: its string table, menus, accelerator tables and
// dialog templates (C++ tables) and its pictures (files in a GLib resource bundle). Display-free.

#include "framework/accelerator.h"
#include "framework/dialog_template.h"
#include "framework/menu_template.h"
#include "framework/string_table.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace marrowbay {

// A picture stored as a file of the bundle, under bundlePrefix + "/" + file.
struct FileResource {
    unsigned id;
    std::string_view file;
};

struct ResourceSet {
    StringTable strings;
    std::span<const MenuTemplate> menus;
    std::span<const AcceleratorTable> accelerators;
    std::string_view bundlePrefix;
    std::span<const FileResource> icons;
    std::span<const FileResource> bitmaps;
    std::span<const DialogTemplate> dialogs = {};

    const MenuTemplate* FindMenu(unsigned id) const { return FindById(menus, id); }
    const AcceleratorTable* FindAccelerators(unsigned id) const {
        return FindById(accelerators, id);
    }
    const FileResource* FindIcon(unsigned id) const { return FindById(icons, id); }
    const FileResource* FindBitmap(unsigned id) const { return FindById(bitmaps, id); }
    const DialogTemplate* FindDialog(unsigned id) const { return FindById(dialogs, id); }

  private:
    template <typename T> static const T* FindById(std::span<const T> items, unsigned id) {
        const auto it = std::ranges::find(items, id, &T::id);
        return it == items.end() ? nullptr : &*it;
    }
};

} // namespace marrowbay
