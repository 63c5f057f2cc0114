#pragma once
// The printer route of the cross-section print job: the laid-out pages as
// one printer job (a PDF file is written by the job's PDF driver). The
// sections printed lose their mark only when the job went through; a
// printer that cannot start the job leaves every mark and reports false.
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

}  // namespace vialtro
