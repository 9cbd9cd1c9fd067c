"""The game's token reader for text data files: separators are blank, tab, line ends and
commas; a slash opens a comment that the next slash closes; a double quote starts a token
that runs to the next double quote. Tokens carry their line for error messages."""


def tokenize(text):
    """Returns a list of (token, line)."""
    tokens = []
    i, n, line = 0, len(text), 1
    separators = " \t\r\n,"
    while True:
        while i < n:
            ch = text[i]
            if ch in separators:
                if ch == "\n":
                    line += 1
                i += 1
            elif ch == "/":
                end = text.find("/", i + 1)
                end = n if end < 0 else end + 1
                line += text.count("\n", i, end)
                i = end
            else:
                break
        if i >= n:
            return tokens
        if text[i] == '"':
            end = text.find('"', i + 1)
            end = n if end < 0 else end
            tokens.append((text[i + 1:end], line))
            line += text.count("\n", i, end)
            i = min(end + 1, n)
        else:
            j = i
            while j < n and text[j] not in separators and text[j] != "/":
                j += 1
            tokens.append((text[i:j], line))
            i = j
