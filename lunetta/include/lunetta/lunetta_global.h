// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include <QtCore/qglobal.h>

#if defined(LUNETTA_BUILDING_LIBRARY)
#define LUNETTA_EXPORT Q_DECL_EXPORT
#else
#define LUNETTA_EXPORT Q_DECL_IMPORT
#endif
