#pragma once

#include "documents/KQDraftsController.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQTemplateViewController.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The Documents folder's drafts and templates are emptied around every
// test; files are written with the modification times a case needs.
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override { clearFolders(); }
    void TearDown() override { clearFolders(); }

public:
    // Also used by fixtures of another base.

    static void clearFolders()
    {
        for (const QString& name : {QStringLiteral("Drafts"), QStringLiteral("Templates")})
            QDir(platform::path::appendingPathComponent(platform::FileSystem::documentsDirectory(), name))
                .removeRecursively();
    }
    static QString draftsFolder() { return KQDraftsController::createDaftsFolderIfNecessary().path(); }
    static QString templatesFolder() { return KQTemplateViewController::createTemplatesFolderIfNecessary().path(); }

    // An outline file; at the given time when one is given (hh:mm on a fixed day).
    static QString writeOutline(const QString& folder, const QString& name, const platform::Dictionary& dict,
                                const QString& time = QString())
    {
        const QString path = folder + QLatin1Char('/') + name;
        const auto data = name.endsWith(QLatin1String(".kq2doc"))
                              ? KQFileWriter::kq2docDataForDict(dict, std::nullopt)
                              : KQFileWriter::kqoutlineOrKqdocDataForDict(dict);
        EXPECT_TRUE(data.has_value());
        EXPECT_TRUE(platform::FileSystem::writeFileAtomically(path, data.value_or(QByteArray())));
        if (!time.isEmpty())
            setTime(path, time);
        return path;
    }
    static void setTime(const QString& path, const QString& time)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime when = QDateTime::fromString(QStringLiteral("2026-03-01T") + time + QStringLiteral(":00Z"),
                                                     Qt::ISODate);
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The labels of the tiles a strip shows (a filtered-out tile is off it).
    static QStringList labelsOf(const std::shared_ptr<KQDocumentDrawerContentView>& strip)
    {
        QStringList labels;
        for (const auto& tile : strip->documentItems())
            if (tile->view()->superview())
                labels << tile->displayedLabel();
        return labels;
    }
    static QString keyOf(const QString& path) { return platform::Url::fileURLWithPath(path).absoluteString(); }

    // A document with the given item texts at level 0.
    static platform::Dictionary outline(const QStringList& texts, const QString& title = QString())
    {
        platform::Array content;
        for (const QString& text : texts)
            content.append(platform::Dictionary{{QStringLiteral("itemText"), text},
                                                {QStringLiteral("layer"), platform::Value::int32(0)}});
        platform::Dictionary document{{QStringLiteral("outlineContent"), content}};
        if (!title.isEmpty())
            document.set(QStringLiteral("title"), title);
        return document;
    }
};
