#include "export_run.h"

#include "opened_work.h"
#include "outputs.h"

#include "core/safe_file.h"
#include "files/project_file.h"
#include "i18n/message_catalogue.h"

#include <QTextStream>

#include <memory>
#include <vector>

namespace {

// Opens the input as the window opens it at a fresh start; false, with the
// window's message told, when it cannot be read.
bool Open(OpenedWork& work, const QString& input, QTextStream& errors) {
    if (IsProjectFileName(input)) {
        const ProjectResult result = work.OpenProject(input);
        if (!result.Ok())
            errors << result.Message() << '\n';
        return result.Ok();
    }
    if (work.OpenPicture(input))
        return true;
    errors << GetMessageText(5) << '\n';
    return false;
}

int CannotWrite(const QString& file, QTextStream& errors) {
    errors << file << ": " << GetMessageText(14) << '\n';
    return kExitFailed;
}

} // namespace

int RunExport(const ExportOptions& options, QTextStream& errors) {
    OpenedWork work;
    work.decimalsLength = options.decimalsLength;
    work.decimalsOther = options.decimalsOther;
    if (!Open(work, options.input, errors))
        return kExitFailed;
    work.Repaint();
    if (const QString problem = OutputProblem(work, options); !problem.isEmpty()) {
        errors << problem << '\n';
        return kExitFailed;
    }
    if (!options.rectified.isEmpty())
        if (const QString problem = RectifiedProblem(work, options); !problem.isEmpty()) {
            errors << options.rectified << ": " << problem << '\n';
            return kExitFailed;
        }

    // Every output goes to a temporary file first; they replace their files
    // only once all are written.
    const std::vector<ExportOptions::Output> outputs = options.Outputs();
    std::vector<std::unique_ptr<AtomicFileSink>> files;
    for (const ExportOptions::Output& output : outputs) {
        files.push_back(std::make_unique<AtomicFileSink>(output.file));
        AtomicFileSink& file = *files.back();
        if (!file.IsOpen() || !output.write(work, options, file) || !file.Flush())
            return CannotWrite(output.file, errors);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i]->Commit())
            return CannotWrite(outputs[i].file, errors);
    return kExitDone;
}
