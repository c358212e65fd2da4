#pragma once

#include "platform/ui/printing/PrintSpooler.h"

#include <memory>

class QPrinter;

namespace host {

// Printer jobs drawn through the platform painter onto a QPrinter: the
// printer the print panel set up (or the system's default one).
class QtPrinterSpool : public platform::PrintSpooler {
public:
    QtPrinterSpool();
    ~QtPrinterSpool() override;

    std::shared_ptr<QPrinter> printer() const { return printer_; }
    bool spoolJob(const platform::PrintJob& job) override;

private:
    std::shared_ptr<QPrinter> printer_;
};

}  // namespace host
