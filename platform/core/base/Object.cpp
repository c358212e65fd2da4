/*
 * Describes an object by its virtual class name and its address in hexadecimal.
 */
#include "platform/core/base/Object.h"

namespace platform {

QString Object::description() const
{
    return QStringLiteral("<%1: 0x%2>").arg(className()).arg(reinterpret_cast<quintptr>(this), 0, 16);
}

}  // namespace platform
