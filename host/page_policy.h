// SPDX-License-Identifier: MIT

#pragma once

// What the stored pages may reach: the view goes only to this program's own res addresses, and
// every page is served with a content security policy that keeps its loads on res. Display-free.

#include <string_view>

namespace marrowbay {

// Whether the view may open an address (top level or in a frame): a res address of programPath
// only. Everything else, the network included, is refused.
bool MayNavigateTo(std::string_view address, std::string_view programPath);

// The Content-Security-Policy header sent with every stored entry. Scripts, styles, pictures,
// sounds, fetches and frames come from res only. The pages need inline scripts, inline event
// handlers and inline styles ('unsafe-inline') and call setTimeout and setInterval with text
// ('unsafe-eval').
std::string_view PageContentSecurityPolicy();

} // namespace marrowbay
