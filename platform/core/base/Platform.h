#pragma once

// Convenience header: the base values and services of platform/core.
#include "platform/core/base/Assert.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Date.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Geometry.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Number.h"
#include "platform/core/base/Object.h"
#include "platform/core/base/Strings.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/Uuid.h"
#include "platform/core/base/Value.h"
