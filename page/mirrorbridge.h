#pragma once

// In a browser's page: keeps the page's mirror of the shown windows (mirror.js) in step with the
// program's accessibility interfaces, both ways, where the page gives the program one. Call once,
// before any window is built.
namespace page {
void installMirrorBridge();
} // namespace page
