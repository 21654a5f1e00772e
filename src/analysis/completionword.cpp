/*
 * Turns a libclang completion string into chunk lists, then into one line of text for a completion
 * entry. completionChunks copies each chunk's kind and text, recursing into optional chunks;
 * completionWord joins the signature chunks, pads the parameter list with spaces and puts the
 * result type last.
 */
#include "analysis/completionword.h"

#include "analysis/clangholders.h"

namespace {

QString joinedText(const QList<CompletionChunk>& chunks)
{
    QString text;
    for (const CompletionChunk& chunk : chunks) {
        // Optional chunks are flattened into their joined text, at any depth.
        text += chunk.kind == CXCompletionChunk_Optional ? joinedText(chunk.optional) : chunk.text;
    }
    return text;
}

bool isSignatureChunk(int kind)
{
    return kind != CXCompletionChunk_CurrentParameter && kind != CXCompletionChunk_ResultType &&
           kind != CXCompletionChunk_VerticalSpace;
}

} // namespace

QString completionWord(const QList<CompletionChunk>& chunks)
{
    QString signature;
    QString resultType;
    bool inParentheses = false;
    bool inParameters = false;
    for (const CompletionChunk& chunk : chunks) {
        if (chunk.kind == CXCompletionChunk_ResultType) {
            resultType = chunk.text;
            continue;
        }
        if (!isSignatureChunk(chunk.kind)) {
            continue;
        }
        // Example: "f", "(", placeholder "int x", ")", result type "int" gives "f( int x ) int";
        // with no parameters, "f() int". An informative chunk right after "(" does not open the
        // parameters.
        if (chunk.kind == CXCompletionChunk_LeftParen) {
            inParentheses = true;
        } else if (inParentheses && !inParameters && chunk.kind != CXCompletionChunk_RightParen &&
                   chunk.kind != CXCompletionChunk_Informative) {
            inParameters = true;
            signature += QLatin1Char(' ');
        } else if (inParameters && chunk.kind == CXCompletionChunk_RightParen) {
            signature += QLatin1Char(' ');
        }
        signature +=
            chunk.kind == CXCompletionChunk_Optional ? joinedText(chunk.optional) : chunk.text;
    }
    // Without a result type chunk the word ends in one space.
    return signature + QLatin1Char(' ') + resultType;
}

QList<CompletionChunk> completionChunks(CXCompletionString string)
{
    QList<CompletionChunk> chunks;
    if (!string) {
        return chunks;
    }
    const unsigned count = clang_getNumCompletionChunks(string);
    for (unsigned i = 0; i < count; ++i) {
        CompletionChunk chunk;
        chunk.kind = clang_getCompletionChunkKind(string, i);
        chunk.text = takeString(clang_getCompletionChunkText(string, i));
        // Nested optional parts come from the chunk's own completion string; a null one yields an
        // empty list.
        if (chunk.kind == CXCompletionChunk_Optional) {
            chunk.optional = completionChunks(clang_getCompletionChunkCompletionString(string, i));
        }
        chunks << chunk;
    }
    return chunks;
}
