// What the XLIFF and PO targets share: a unit read from arbitrary bytes, written and read again, keeps its
// key, texts and base record; and the import's plan for any units against two fixed files, made by the one
// write path's edits, gives bytes that load, hold what the edits asked and, without edits, are the
// comparison file's own.
#pragma once

#include "FuzzCommon.h"
#include "exchange/Exchange.h"
#include "exchange/ExportUnits.h"
#include "exchange/ImportPlan.h"
#include "exchange/LngDocument.h"
#include "exchange/LngEdits.h"

#include <memory>

namespace quorvale::fuzz {

// The two files the units are planned against.
class TPlanFiles {
public:
    TPlanFiles()
        : FReference(Bytes(u"0000-0000-0000-0:English\r\n0000-0000-0001-1:0x0409\r\n0000-0000-0002-1:1\r\n"
                           u"0001-0000-0000-0:&File\r\n0001-0000-0001-0:%d files\r\n0001-0000-0002-1:5\r\n"
                           u"0002-0000-0000-0:Help")),
          FComparison(Bytes(u"0000-0000-0000-0:Deutsch\r\n0000-0000-0001-1:0x0407\r\n0000-0000-0002-1:1\r\n"
                            u"; c\r\n0001-0000-0000-0:&Datei\r\n"))
    {
        TMemorySource reference(FReference.data(), FReference.size());
        FReferenceTree = LoadLocalization(FEntry, reference, FReference.size());
        TMemorySource comparison(FComparison.data(), FComparison.size());
        FComparisonTree = LoadLocalization(FEntry, comparison, FComparison.size());
        FReferenceDocument = std::make_unique<TLngDocument>(FReference, *FReferenceTree, "english.lng");
        FComparisonDocument = std::make_unique<TLngDocument>(FComparison, *FComparisonTree, "german.lng");
    }

    void Check(const std::vector<TTransferUnit>& units, bool force) const
    {
        const TImportPlan plan = PlanImport(*FReferenceDocument, *FComparisonDocument, units, force);
        FUZZ_CHECK(plan.Added + plan.Updated == plan.Edits.size());
        FUZZ_CHECK(plan.Conflicts <= plan.Refused.size());
        // The plan's edits are what the file held when it was read: none conflicts.
        const TLngEditResult result = ApplyLngEdits(*FComparisonDocument, plan.Edits);  // throws: a fault
        FUZZ_CHECK(result.Conflicts.empty() && result.Made == plan.Edits.size());
        if (plan.Edits.empty()) {
            FUZZ_CHECK(result.Bytes == FComparison);
            return;
        }
        TMemorySource source(result.Bytes.data(), result.Bytes.size());
        const auto tree = LoadLocalization(FEntry, source, result.Bytes.size());  // throws: a fault
        // Every entry stays, the added ones come in, and the header line and the comment are kept.
        FUZZ_CHECK(Count(*tree) == Count(*FComparisonTree) + plan.Added);
        FUZZ_CHECK(result.Bytes.compare(0, 40, FComparison, 0, 40) == 0);
        FUZZ_CHECK(result.Bytes.find(std::string(";\0 \0c\0\r\0\n\0", 10)) != std::string::npos);
    }

private:
    static size_t Count(const TLocalization& tree)
    {
        size_t count = 0;
        for (const TModule& module : tree.Modules)
            for (const TSubmodule& submodule : module.Submodules)
                count += submodule.Props.size();
        return count;
    }

    static std::string Bytes(std::u16string_view text)
    {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : u"Localization[V1.0]\r\n")
            if (unit != 0)
                bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        for (const char16_t unit : text)
            bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        return bytes;
    }

    TAvailableLocalization FEntry;
    std::string FReference;
    std::string FComparison;
    std::unique_ptr<TLocalization> FReferenceTree;
    std::unique_ptr<TLocalization> FComparisonTree;
    std::unique_ptr<TLngDocument> FReferenceDocument;
    std::unique_ptr<TLngDocument> FComparisonDocument;
};

// The units that a writer must carry unchanged: keyed, and texts that the format holds as they are.
inline std::vector<TTransferUnit> Carried(const std::vector<TTransferUnit>& units, bool xml)
{
    std::vector<TTransferUnit> kept;
    for (const TTransferUnit& unit : units) {
        if (unit.Key.Module < 0)
            continue;
        if (xml && (!XmlCanCarry(unit.Source) || !XmlCanCarry(unit.Target) ||
                    (unit.Source + unit.Target).find('\r') != std::string::npos))
            continue;
        kept.push_back(unit);
    }
    return kept;
}

inline void CheckSameUnits(const std::vector<TTransferUnit>& read, const std::vector<TTransferUnit>& written)
{
    FUZZ_CHECK(read.size() == written.size());
    for (size_t k = 0; k < read.size(); ++k) {
        FUZZ_CHECK(read[k].Key == written[k].Key);
        FUZZ_CHECK(read[k].Source == written[k].Source);
        FUZZ_CHECK(read[k].Target == written[k].Target);
        FUZZ_CHECK(read[k].Base == written[k].Base);
    }
}

}  // namespace quorvale::fuzz
