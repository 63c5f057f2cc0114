#include "core/file_filters.h"

#include "core/translate.h"

namespace vialtro {

std::string FilterText, FilterCsv, FilterExcel;
std::string FilterTextCsvAll, FilterTextAll, FilterCsvTextAll;
std::string FilterProject, FilterProjectImport;
std::string FilterGroundPointsCsv, FilterSectionGroundPointsCsv;
std::string FilterRoadPolygonCsv, FilterRoadPolygonS01;
std::string FilterProfile, FilterSectionDataCsv, FilterSuperelevation, FilterWideningCsv;
std::string FilterSectionLinesCsv, FilterSectionDrawings, FilterSectionDrawingsCsv;
std::string FilterSectionDiagramsCsv, FilterSectionPercentagesCsv, FilterProfileAscii;
std::string FilterXml, FilterResourceConfig;
std::string FilterDrawingAsciiSave, FilterDrawingAsciiOpen;
std::string FilterDxf, FilterPdf, FilterObj, FilterGltf, FilterKml, FilterHatchPatterns;
std::string FilterBitmap, FilterImages;
std::string FilterVideoStates, FilterVideoFrames, FilterVideo, FilterLanguage;

void BuildFileFilters()
{
    const auto tr = [](const char* text) { return TranslateText(text); };
    const std::string projectExtension = ".qzw";
    const std::string all = tr("Όλα τα αρχεία") + " (*.*)|*.*";

    FilterText = tr("Αρχεία κειμένου ASCII") + " (*.txt)|*.txt";
    FilterCsv = tr("Αρχεία CSV") + " (*.csv)|*.csv";
    FilterDrawingAsciiSave = tr("Αρχεία σχεδίου") + " (*.RLN)|*.RLN|" + FilterCsv;
    FilterDrawingAsciiOpen = tr("Αρχεία σχεδίου") + "|*.RLN|" + FilterCsv;
    FilterExcel = tr("Αρχεία Excel") + " (*.xls;*.xlsx)|*.xls;*.xlsx";
    FilterTextCsvAll = FilterText + "|" + FilterCsv + "|" + all;
    FilterTextAll = FilterText + "|" + all;
    FilterCsvTextAll = FilterCsv + "|" + FilterText + "|" + all;
    FilterProject = tr("Αρχεία Vialtro") + " (*" + projectExtension + ")|*" + projectExtension + "|" + all;
    FilterGroundPointsCsv =
        tr("Αρχεία σημείων εδάφους") + " (*.txt;*.grd;*.xyz;*.csv)|*.txt;*.grd;*.xyz;*.csv|" + all;
    FilterSectionGroundPointsCsv =
        tr("Αρχεία σημείων εδάφους ανά διατομή") + "(*.acs)|*.acs;*.grd|" + FilterCsv + "|" + all;
    FilterRoadPolygonCsv = tr("Αρχεία πολυγωνικής δρόμου") + " (*.xyv)|*.xyv|" + FilterCsv + "|" + all;
    FilterRoadPolygonS01 = tr("Αρχεία πολυγωνικής δρόμου") + " (*.s01)|*.s01|" + all;
    FilterProfile = tr("Αρχεία μηκοτομής") + " (*.s02)|*.s02|" + all;
    FilterSectionDataCsv = tr("Αρχεία στοιχείων διατομών") + " (*.axs)|*.axs|" + FilterCsv + "|" + all;
    FilterSuperelevation = tr("Αρχεία επικλίσεων δρόμου") + " (*.icl)|*.icl|" + all;
    FilterWideningCsv = tr("Αρχεία διαπλατύνσεων δρόμου") + " (*.wid)|*.wid|" + FilterCsv + "|" + all;
    FilterDxf = tr("Αρχεία DXF") + " (Autocad 2007)|*.dxf|" + tr("Αρχεία DXF") + " (Autocad 2000)|*.dxf";
    FilterPdf = tr("Αρχεία PDF") + " (PDF)|*.PDF";
    FilterObj = tr("Αρχεία Wavefront OBJ") + " (*.obj)|*.obj|" + all;
    FilterGltf = tr("Αρχεία gltf 2.0") + " (*.gltf)|*.gltf|" + all;
    FilterKml = "Google Earth KML (*.kml) | *.kml|" + all;
    FilterHatchPatterns = tr("Αρχεία διαγραμμίσεων AutoCAD") + " (*.pat)|*.pat|" + all;
    FilterBitmap = tr("Αρχεία εικόνας") + " (*.bmp)|*.bmp|" + all;
    FilterVideoStates = tr("Αρχεία παραμέτρων video") + " (*.avs)|*.avs|" + all;
    FilterVideoFrames = tr("Αρχεία καρέ video") + " (*.avf)|*.avf|" + all;
    FilterVideo = tr("Αρχεία video") + " (*.avi)|*.avi|" + all;
    FilterLanguage = tr("Αρχεία γλώσσας") + " (*.txt)|*.txt|" + all;
    FilterImages = tr("Αρχεία εικόνας") + " (*.jpg;*.jpeg;*.bmp;*.png)|*.jpg;*.jpeg;*.bmp;*.png|" +
                   tr("Αρχεία εικόνας JPEG") + " (*.jpg;*.jpeg)|*.jpg;*.jpeg|" + tr("Αρχεία εικόνας PNG") +
                   " (*.png)|*.png|" + tr("Αρχεία εικόνας Bitmap") + " (*.bmp)|*.bmp|" + all;
    FilterSectionPercentagesCsv =
        tr("Αρχεία ποσοστών διατομών ASCII") + " (*.aps)|*.aps|" + FilterCsv + "|" + all;
    FilterProjectImport = tr("Αρχεία Vialtro") + " (*.qzw)|*.qzw|" + all;
    FilterSectionLinesCsv = tr("Αρχεία γραμμών διατομών ASCII") + " (*.acs)|*.acs|" + FilterCsv + "|" + all;
    FilterSectionDrawings = tr("Αρχεία σχεδίων διατομών ASCII") + " (*.kdr;*.drw)|*.kdr;*.drw|" + all;
    FilterSectionDrawingsCsv =
        tr("Αρχεία σχεδίων διατομών ASCII") + " (*.kdr;*.drw)|*.kdr;*.drw|" + FilterCsv + "|" + all;
    FilterSectionDiagramsCsv =
        tr("Αρχεία διαγραμμάτων διατομών ASCII") + " (*.adg;*.icl)|*.adg;*.icl|" + FilterCsv + "|" + all;
    FilterProfileAscii = tr("Αρχεία μηκοτομής ASCII") + " (*.lse_info)|*.lse_info|" + all;
    FilterXml = tr("Αρχεία XML") + " (*.xml)|*.xml|" + all;
    FilterResourceConfig = tr("Αρχεία resource configuration") + " (*.cfg)|*.cfg|" + all;
}

namespace {

std::string Trimmed(const std::string& Text)
{
    const size_t first = Text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string QtFilterText(const std::string& filter)
{
    std::string out;
    size_t pos = 0;
    while (pos < filter.size()) {
        size_t bar = filter.find('|', pos);
        if (bar == std::string::npos)
            break;
        std::string name = Trimmed(filter.substr(pos, bar - pos));
        size_t end = filter.find('|', bar + 1);
        std::string masks = filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        for (char& c : masks)
            if (c == ';')
                c = ' ';
        masks = Trimmed(masks);
        if (!out.empty())
            out += ";;";
        // A description that shows its masks ends in them: they are given
        // once, in Qt's form; words in brackets ("(Autocad 2007)") stay.
        if (const size_t open = name.rfind('(');
            open != std::string::npos && name.back() == ')' && name.find('*', open) != std::string::npos)
            name = Trimmed(name.substr(0, open));
        out += name + " (" + masks + ")";
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return out;
}

}  // namespace vialtro
