' Macros of Zandrel. Each Sub below is listed by Tools > Macro... (Ctrl+M); the comment lines
' right under a Sub line are its description. The document is "Doc", and its members can be
' called without it: GetSelText is Doc.GetSelText. Functions and Private Subs are helpers and
' are not listed. Replace is the language's own string function: the document's is Doc.Replace.

' ---- helpers

' The lines that the selection touches (the caret's line when nothing is selected), from 0.
' A selection that ends at the start of a line leaves that line out.
Private Sub SelectedLines(first, last)
	Dim a, b, t
	a = GetSelStart : b = GetSelEnd
	If a > b Then t = a : a = b : b = t
	If b > a And PosInLine(b) = 0 Then b = b - 1
	first = PosToLine(a) : last = PosToLine(b)
	If first < 0 Then first = 0
	If last < first Then last = first
End Sub

' Selects the whole lines first to last (with the last one's line end) and returns their text.
Function TakeLines(first, last)
	SetSel LineToPos(first), LineToPos(last + 1)
	TakeLines = GetSelText
End Function

' Puts text in place of the selection, then selects it.
Private Sub PutBack(text)
	Dim start
	start = GetSelStart
	If GetSelEnd < start Then start = GetSelEnd
	ReplaceSel text
	SetSel start, start + Len(text)
End Sub

' The position of the first character of a line that is not a space or a tab (1-based).
Function IndentEnd(line)
	Dim i
	i = 1
	Do While i <= Len(line)
		If Mid(line, i, 1) <> " " And Mid(line, i, 1) <> vbTab Then Exit Do
		i = i + 1
	Loop
	IndentEnd = i
End Function

' Every non-empty line of the selection gets the mark in front of its text (after its indent),
' or loses it when bRemove is set.
Private Sub MarkLines(mark, bRemove)
	Dim first, last, lines, i, p, line
	SelectedLines first, last
	lines = Split(TakeLines(first, last), vbLf)
	For i = 0 To UBound(lines)
		line = lines(i)
		p = IndentEnd(line)
		If bRemove Then
			If Mid(line, p, Len(mark)) = mark Then
				line = Left(line, p - 1) & Mid(line, p + Len(mark))
				If Mid(line, p, 1) = " " Then line = Left(line, p - 1) & Mid(line, p + 1)
			End If
		ElseIf p <= Len(line) Then
			line = Left(line, p - 1) & mark & " " & Mid(line, p)
		End If
		lines(i) = line
	Next
	PutBack Join(lines, vbLf)
End Sub

Function Pad2(n)
	Pad2 = Right("0" & n, 2)
End Function

' ---- macros

Sub CommentC()
	'Puts // in front of each selected line (C, C++, Java, JavaScript).
	'Empty lines stay as they are.
	MarkLines "//", False
End Sub

Sub UncommentC()
	'Takes the // (and one space after it) from the start of each selected line.
	MarkLines "//", True
End Sub

Sub CommentShell()
	'Puts # in front of each selected line (shell, Python, Perl, make).
	MarkLines "#", False
End Sub

Sub UncommentShell()
	'Takes the # (and one space after it) from the start of each selected line.
	MarkLines "#", True
End Sub

Sub TrimTrailingSpaces()
	'Removes the spaces and tabs at the end of every line of the file.
	'The caret stays on its line.
	Dim line, text, lines, i, n
	line = PosToLine()
	SetSel 0, -1
	text = GetSelText
	lines = Split(text, vbLf)
	For i = 0 To UBound(lines)
		n = Len(lines(i))
		Do While n > 0
			If Mid(lines(i), n, 1) <> " " And Mid(lines(i), n, 1) <> vbTab Then Exit Do
			n = n - 1
		Loop
		lines(i) = Left(lines(i), n)
	Next
	If Join(lines, vbLf) <> text Then ReplaceSel Join(lines, vbLf)
	If line >= 0 Then GoToLine line
End Sub

Sub InsertDateTime()
	'Types the date and time at the caret, as 2026-12-22 09:41:07.
	Dim t
	t = Now
	ReplaceSel Year(t) & "-" & Pad2(Month(t)) & "-" & Pad2(Day(t)) & " " & _
		Pad2(Hour(t)) & ":" & Pad2(Minute(t)) & ":" & Pad2(Second(t))
End Sub

Sub SortLines()
	'Sorts the selected lines in ascending order (byte order, upper case first).
	Dim first, last, text, lines, n, i, j, gap, v, ends
	SelectedLines first, last
	text = TakeLines(first, last)
	ends = Right(text, 1) = vbLf
	If ends Then text = Left(text, Len(text) - 1)
	lines = Split(text, vbLf)
	n = UBound(lines) + 1
	gap = n \ 2
	Do While gap > 0
		For i = gap To n - 1
			v = lines(i)
			j = i
			Do While j >= gap
				If lines(j - gap) <= v Then Exit Do
				lines(j) = lines(j - gap)
				j = j - gap
			Loop
			lines(j) = v
		Next
		gap = gap \ 2
	Loop
	text = Join(lines, vbLf)
	If ends Then text = text & vbLf
	PutBack text
End Sub

Sub MakeCString()
	'Turns the selection into a C string literal: backslashes, quotes and tabs are escaped,
	'and each line becomes "...\n" on a line of its own.
	Dim s, lines, i, out
	s = GetSelText
	If s = "" Then Exit Sub
	s = Replace(s, "\", "\\")
	s = Replace(s, """", "\""")
	s = Replace(s, vbTab, "\t")
	lines = Split(s, vbLf)
	out = ""
	For i = 0 To UBound(lines)
		If i < UBound(lines) Then
			out = out & """" & lines(i) & "\n""" & vbLf
		ElseIf lines(i) <> "" Then
			out = out & """" & lines(i) & """"
		End If
	Next
	PutBack out
End Sub

Sub CountWords()
	'Counts the words, lines and characters of the selection (of the whole file when nothing
	'is selected) and shows them.
	Dim s, i, c, words, inWord, where
	s = GetSelText
	where = "selection"
	If s = "" Then
		SetSel 0, -1
		s = GetSelText
		SetSel GetSelEnd, GetSelEnd
		where = "file"
	End If
	words = 0 : inWord = False
	For i = 1 To Len(s)
		c = Mid(s, i, 1)
		If c = " " Or c = vbTab Or c = vbLf Or c = vbCr Then
			inWord = False
		ElseIf Not inWord Then
			inWord = True
			words = words + 1
		End If
	Next
	MsgBox "Words: " & words & vbLf & "Lines: " & (UBound(Split(s, vbLf)) + 1) & vbLf & _
		"Characters: " & Len(s), vbInformation, "Count words in the " & where
End Sub

Sub DuplicateLine()
	'Copies the caret's line below it; the caret goes to the copy.
	Dim line, col, nextStart, text
	line = PosToLine()
	If line < 0 Then line = 0
	col = PosInLine()
	nextStart = LineToPos(line + 1)
	SetSel LineToPos(line), nextStart
	text = GetSelText
	If Right(text, 1) = vbLf Then
		MoveTo nextStart
		ReplaceSel text
	Else
		MoveTo -1
		ReplaceSel vbLf & text
	End If
	MoveTo LineToPos(line + 1) + col
End Sub
