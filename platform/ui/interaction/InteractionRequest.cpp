/*
 * Gives the wording for a question's kind that the broker puts in its log line.
 */
#include "platform/ui/interaction/InteractionRequest.h"

namespace platform {

QString InteractionRequest::kindName() const
{
    switch (kind) {
    case InteractionKind::Alert: return QStringLiteral("alert");
    case InteractionKind::SavePanel: return QStringLiteral("save panel");
    case InteractionKind::OpenPanel: return QStringLiteral("open panel");
    case InteractionKind::PrintPanel: return QStringLiteral("print panel");
    case InteractionKind::ColorPanel: return QStringLiteral("colour panel");
    case InteractionKind::FontPanel: return QStringLiteral("font panel");
    case InteractionKind::ContextMenu: return QStringLiteral("context menu");
    }
    // Reached only when kind holds a value outside the enumerators; having no default case lets
    // compilers warn about an enumerator left out above.
    return QString();
}

}  // namespace platform
