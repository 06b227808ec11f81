#pragma once

#include <QString>

class QIODevice;

namespace tidewell {

/// The document information of an exported report, as a PDF reader shows it.
struct PdfInfo {
    QString title;
    QString author;
    QString subject;
    QString creator;
};

/// Gives a finished PDF its document information. QPdfWriter writes only a title and a
/// creator, so a new information dictionary is appended as an incremental update (the
/// dictionary, a cross-reference section for it, and a trailer that points at both and at the
/// earlier cross-reference section); the bytes written before stay as they are. The device is
/// the whole PDF, open for reading and writing. False with the reason when the file is not
/// the PDF QPdfWriter writes, or cannot be written.
bool appendPdfInfo(QIODevice& pdf, const PdfInfo& info, QString& error);

} // namespace tidewell
