#pragma once
// The printer routes of the cross-section print job: the laid-out pages as
// one printer job, or as one job of the printer written into a PDF file
// (the printer set as it was afterwards). The sections printed lose their
// mark only when the job went through; a printer that cannot start the
// job leaves every mark and reports false.
#include <cstdint>
#include <filesystem>
#include <string>

class QPrinter;

namespace vialtro {

class TD_Ektyp;
class TProject;

// The name a job is given: the project's file name without folder and
// extension ("Vialtro" without one) and the first page.
std::string SectionPrintJobName(const TProject* Project, int32_t FromPage);

// Pages FromPage..ToPage (-1: the first, the last) on the printer as it is
// set, one page of the job each. False when there is no page or the
// printer could not start; Message then says why.
bool PrintSectionPages(TD_Ektyp& Job, TProject* Project, QPrinter& Printer, bool BlackAndWhite, int32_t FromPage,
                       int32_t ToPage, std::string& Message);

// The same pages into the PDF file FileName through the printer: each page
// of the usable page size with no printer margins, so that the sections
// keep their scales; in colour. The file replaces FileName only when the
// whole job was written; the printer is left as it was before.
bool PrintSectionPagesPdf(TD_Ektyp& Job, TProject* Project, QPrinter& Printer, const std::filesystem::path& FileName,
                          int32_t FromPage, int32_t ToPage, std::string& Message);

}  // namespace vialtro
