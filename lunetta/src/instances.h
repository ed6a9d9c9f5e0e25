// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

// Counts of live Oculon instances, kept for the library's unload check.
namespace Lunetta::detail {
void noteInstanceCreated();
void noteInstanceDestroyed();
} // namespace Lunetta::detail
