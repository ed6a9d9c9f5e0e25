// SPDX-License-Identifier: LGPL-3.0-or-later
// Built at C++17: every public header compiles in the standard most Qt 6 projects use.
#include "lunetta/color.h"
#include "lunetta/component.h"
#include "lunetta/error.h"
#include "lunetta/lunetta_global.h"
#include "lunetta/oculon.h"
#include "lunetta/picturebox.h"
#include "lunetta/propertybag.h"
#include "lunetta/twips.h"
#include "lunetta/version.h"

static_assert(__cplusplus == 201703L, "this file checks the headers at C++17");
