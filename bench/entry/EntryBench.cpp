// How long the entry step and the readers of the value table take on the texts an e-file copy or
// an employee list reads by the ten thousand: plain names, streets, cities, codes and numbers that
// need nothing changed, a few that do (a no-break space, a curly apostrophe, a trailing direction
// mark), and the country of an address given by its code or by its name.
#include "data/ValueRules.h"
#include <QStringList>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Texts as a finished form or a clean employee list holds them: nothing for the entry step to do.
const QStringList& PlainTexts()
{
    static const QStringList texts = {
        QStringLiteral("Ann"),          QStringLiteral("O'Brien-Lee"),     QStringLiteral("St. John"),
        QStringLiteral("12 Main St #4"), QStringLiteral("1234 North Meadowbrook Rd"), QStringLiteral("Dayton"),
        QStringLiteral("OH"),           QStringLiteral("02134-1234"),      QStringLiteral("(614) 555-0100"),
        QStringLiteral("123-45-6780"),  QStringLiteral("01/02/1980"),      QStringLiteral("1A"),
        QStringLiteral("José Núñez"),   QStringLiteral("ACME TOOLS, INC."), QStringLiteral("1234.50"),
    };
    return texts;
}

// Texts as they come copied from a word processor or a web page.
const QStringList& CopiedTexts()
{
    static const QStringList texts = {
        QStringLiteral("Ann\u00A0"),       QStringLiteral("O\u2019Brien"),    QStringLiteral("\u200BDayton"),
        QStringLiteral("Ann\u200E"),       QStringLiteral("12\u00A0Main St"), QStringLiteral("123\u201345\u20136780"),
        QStringLiteral("\uFF2F\uFF28"),    QStringLiteral("Lee\u2029"),
    };
    return texts;
}

void BM_EnteredText_Plain(benchmark::State& state)
{
    const QStringList& texts = PlainTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(EnteredText(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_EnteredText_Copied(benchmark::State& state)
{
    const QStringList& texts = CopiedTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(EnteredText(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// One form's values read by their kinds, as the e-file's copy reads every form it sends.
void BM_ReadValue_AFormsValues(benchmark::State& state)
{
    const std::vector<std::pair<ValueKind, QString>> values = {
        {ValueKind::Name, QStringLiteral("Ann")},          {ValueKind::Name, QStringLiteral("O'Brien-Lee")},
        {ValueKind::Street, QStringLiteral("12 Main St #4")}, {ValueKind::City, QStringLiteral("Dayton")},
        {ValueKind::State, QStringLiteral("OH")},          {ValueKind::Zip, QStringLiteral("02134-1234")},
        {ValueKind::Ssn, QStringLiteral("123-45-6780")},   {ValueKind::BirthDate, QStringLiteral("01/02/1980")},
        {ValueKind::Line14Code, QStringLiteral("1A")},     {ValueKind::Line15Amount, QStringLiteral("1234.50")},
        {ValueKind::Country, QStringLiteral("US")},        {ValueKind::Phone, QStringLiteral("(614) 555-0100")},
    };
    for (auto _ : state)
        for (const auto& [kind, text] : values)
            benchmark::DoNotOptimize(ReadValue(kind, text));
    state.SetItemsProcessed(state.iterations() * qint64(values.size()));
}

// The country of an employee list's row or a stored address: by its code (the common case, near
// the end of the list as often as near its start), and by its name alone.
void BM_ReadCountry_ByCode(benchmark::State& state)
{
    const QStringList codes = {QStringLiteral("US"), QStringLiteral("CA"), QStringLiteral("ZW"),
                               QStringLiteral("mx"), QStringLiteral("PR"), QStringLiteral("GB")};
    for (auto _ : state)
        for (const QString& c : codes)
            benchmark::DoNotOptimize(ReadCountry(c, QString()));
    state.SetItemsProcessed(state.iterations() * codes.size());
}

void BM_ReadCountry_ByName(benchmark::State& state)
{
    const QStringList names = {QStringLiteral("CANADA"), QStringLiteral("Zimbabwe"), QStringLiteral("Puerto Rico"),
                               QStringLiteral("Great Britain")};
    for (auto _ : state)
        for (const QString& n : names)
            benchmark::DoNotOptimize(ReadCountryText(n));
    state.SetItemsProcessed(state.iterations() * names.size());
}

} // namespace

BENCHMARK(BM_EnteredText_Plain);
BENCHMARK(BM_EnteredText_Copied);
BENCHMARK(BM_ReadValue_AFormsValues);
BENCHMARK(BM_ReadCountry_ByCode);
BENCHMARK(BM_ReadCountry_ByName);
BENCHMARK_MAIN();
