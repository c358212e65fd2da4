#include "shell/home/KQTemplateViewController.h"

#include "platform/core/base/FileSystem.h"

platform::Url KQTemplateViewController::createTemplatesFolderIfNecessary()
{
    const QString folder =
        platform::path::appendingPathComponent(platform::FileSystem::documentsDirectory(), QStringLiteral("Templates"));
    if (!platform::FileSystem::fileExists(folder))
        platform::FileSystem::createDirectory(folder, true);
    return platform::Url::fileURLWithPath(folder, true);
}
