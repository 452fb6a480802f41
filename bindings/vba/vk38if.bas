Attribute VB_Name = "vk38if"
' vk38if.bas: the four vk38if routines as Excel worksheet functions, for 64-bit Office (VBA7).
'   =VK38IF_MOLARMASS(zCO2, zH2O, zN2, zO2)                 mean molar mass, g/mol
'   =VK38IF_ENTHALPY(T, zCO2, zH2O, zN2, zO2)               molar enthalpy relative to 273.15 K, kJ/mol
'   =VK38IF_VISCOSITY(T, zCO2, zH2O, zN2, zO2)              mixture viscosity, Pa s
'   =VK38IF_INVERSELOADING(wCO2, wH2O, wN2, wO2, a1, b1, a2, b2)
'                                                           the four gas-side values, as a row
' T in K, z mole fractions (used as given, not normalised), w loadings, (a1, b1) and (a2, b2)
' the Langmuir constants of CO2 and H2O. The results are the library's doubles, bit for bit.
'
' vk38if.dll is looked for in VK38IF_FOLDER, or when that is empty in the folder of the
' workbook (or add-in) that holds this module, and loaded by its full path before the first
' call. When it cannot be loaded, or lacks a routine, the cell shows a message that names the
' file and the reason. The macro VK38IF_CHECK (Alt+F8) shows the same in a message box.
'
' A result that is not a finite number, which a cell cannot hold, shows as an error value:
' #NUM! for +inf or -inf (T = 0, or a value beyond the largest double, as Excel's own =10^400),
' #N/A for NaN (a NaN input, or 0 * inf where T = 0 meets a zero mole fraction).
'
' A routine that stores a status other than 1 in ISTAT (vk38if's store 1 on every call; another
' DLL under the same name may not) gives no result: the cell shows #VALUE!, and VK38IF_CHECK
' names the routine and the status.
Option Explicit

' The folder of vk38if.dll, e.g. "C:\vk38if\bin"; empty: the folder of this workbook.
Public Const VK38IF_FOLDER As String = ""

Private Const DLL_NAME As String = "vk38if.dll"

' Excel's error values (xlErrNum and xlErrNA of its object library), as CVErr takes them.
Private Const CELL_ERROR_NUM As Long = 2036   ' #NUM!
Private Const CELL_ERROR_NA As Long = 2042    ' #N/A
Private Const CELL_ERROR_VALUE As Long = 2015 ' #VALUE!

' The last status other than 1, as "VK38IF_PUGVISC stored ISTAT 0", for VK38IF_CHECK.
Private statusFailure As String

#If Win64 Then

' A double's 64 bits, copied with LSet, for telling inf and NaN apart by their bits: VBA has
' no IsNaN, and its comparisons are not defined on NaN.
Private Type DoubleValue
    value As Double
End Type
Private Type DoubleBits
    bits As LongLong
End Type

' Every argument is an address (ByRef): an array is passed as its first element, xin(0).
' The integers are 64-bit (LongLong); Long is 32 bits and would be read as half of something
' else. VK38IF_PUGISOW takes eleven arguments: the last four carry nothing (pass 0).
Private Declare PtrSafe Sub VK38IF_PUAVMOLW Lib "vk38if.dll" (ByRef XIN As Double, _
    ByRef IIN As LongLong, ByRef YOUT As Double, ByRef NOUT As LongLong, _
    ByRef IPXIN As LongLong, ByRef IPYOUT As LongLong, ByRef ISTAT As LongLong)
Private Declare PtrSafe Sub VK38IF_PUGENTHM Lib "vk38if.dll" (ByRef XIN As Double, _
    ByRef IIN As LongLong, ByRef YOUT As Double, ByRef NOUT As LongLong, _
    ByRef IPXIN As LongLong, ByRef IPYOUT As LongLong, ByRef ISTAT As LongLong)
Private Declare PtrSafe Sub VK38IF_PUGISOW Lib "vk38if.dll" (ByRef XIN As Double, _
    ByRef IIN As LongLong, ByRef YOUT As Double, ByRef NOUT As LongLong, _
    ByRef IPXIN As LongLong, ByRef IPYOUT As LongLong, ByRef ISTAT As LongLong, _
    ByVal ARG8 As LongPtr, ByVal ARG9 As LongPtr, ByVal ARG10 As LongPtr, ByVal ARG11 As LongPtr)
Private Declare PtrSafe Sub VK38IF_PUGVISC Lib "vk38if.dll" (ByRef XIN As Double, _
    ByRef IIN As LongLong, ByRef YOUT As Double, ByRef NOUT As LongLong, _
    ByRef IPXIN As LongLong, ByRef IPYOUT As LongLong, ByRef ISTAT As LongLong)

Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal lpLibFileName As LongPtr) As LongPtr
Private Declare PtrSafe Function FormatMessageW Lib "kernel32" (ByVal dwFlags As Long, _
    ByVal lpSource As LongPtr, ByVal dwMessageId As Long, ByVal dwLanguageId As Long, _
    ByVal lpBuffer As LongPtr, ByVal nSize As Long, ByVal Arguments As LongPtr) As Long

' The full path of vk38if.dll once it is loaded.
Private loadedFrom As String

#End If

Public Function VK38IF_MOLARMASS(ByVal zCO2 As Double, ByVal zH2O As Double, _
                                 ByVal zN2 As Double, ByVal zO2 As Double) As Variant
    VK38IF_MOLARMASS = SingleOutput("VK38IF_PUAVMOLW", 0#, zCO2, zH2O, zN2, zO2)
End Function

Public Function VK38IF_ENTHALPY(ByVal T As Double, ByVal zCO2 As Double, ByVal zH2O As Double, _
                                ByVal zN2 As Double, ByVal zO2 As Double) As Variant
    VK38IF_ENTHALPY = SingleOutput("VK38IF_PUGENTHM", T, zCO2, zH2O, zN2, zO2)
End Function

Public Function VK38IF_VISCOSITY(ByVal T As Double, ByVal zCO2 As Double, ByVal zH2O As Double, _
                                 ByVal zN2 As Double, ByVal zO2 As Double) As Variant
    VK38IF_VISCOSITY = SingleOutput("VK38IF_PUGVISC", T, zCO2, zH2O, zN2, zO2)
End Function

' A row of four values: enter it over four cells side by side (Excel 365 spills it there).
Public Function VK38IF_INVERSELOADING(ByVal wCO2 As Double, ByVal wH2O As Double, _
                                      ByVal wN2 As Double, ByVal wO2 As Double, _
                                      ByVal a1 As Double, ByVal b1 As Double, _
                                      ByVal a2 As Double, ByVal b2 As Double) As Variant
    Dim xin(0 To 7) As Double, yout(0 To 3) As Double, outcome As Variant
    xin(0) = wCO2: xin(1) = wH2O: xin(2) = wN2: xin(3) = wO2
    xin(4) = a1: xin(5) = b1: xin(6) = a2: xin(7) = b2
    outcome = CallRoutine("VK38IF_PUGISOW", xin, yout)
    If Not Succeeded(outcome) Then
        VK38IF_INVERSELOADING = outcome
        Exit Function
    End If
    Dim y(1 To 4) As Variant, k As Long
    For k = 1 To 4
        y(k) = CellValue(yout(k - 1))
    Next k
    VK38IF_INVERSELOADING = y
End Function

' Shows where vk38if.dll was looked for and whether a call works.
Public Sub VK38IF_CHECK()
    Dim result As Variant
    result = VK38IF_VISCOSITY(300#, 0.25, 0.25, 0.25, 0.25)
    If IsError(result) Then
        MsgBox "vk38if: " & statusFailure & " for VK38IF_VISCOSITY(300, 0.25, 0.25, 0.25, 0.25)", _
               vbExclamation, "vk38if"
    ElseIf VarType(result) = vbString Then
        MsgBox result, vbExclamation, "vk38if"
    Else
#If Win64 Then
        MsgBox "vk38if.dll loaded from " & loadedFrom & vbNewLine & _
               "VK38IF_VISCOSITY(300, 0.25, 0.25, 0.25, 0.25) = " & result & " Pa s", _
               vbInformation, "vk38if"
#End If
    End If
End Sub

' A single-output routine on XIN = (T, unused, z(1..4)).
Private Function SingleOutput(ByVal routine As String, ByVal T As Double, _
                              ByVal zCO2 As Double, ByVal zH2O As Double, _
                              ByVal zN2 As Double, ByVal zO2 As Double) As Variant
    Dim xin(0 To 5) As Double, yout(0 To 0) As Double, outcome As Variant
    xin(0) = T: xin(2) = zCO2: xin(3) = zH2O: xin(4) = zN2: xin(5) = zO2
    outcome = CallRoutine(routine, xin, yout)
    If Succeeded(outcome) Then SingleOutput = CellValue(yout(0)) Else SingleOutput = outcome
End Function

' Whether CallRoutine's outcome is a result: "" (neither a message nor a cell error).
Private Function Succeeded(ByRef outcome As Variant) As Boolean
    If IsError(outcome) Then Exit Function
    Succeeded = (outcome = "")
End Function

' What a cell shows for a result: the double itself when it is finite; #NUM! for an infinity
' (exponent bits all ones, fraction zero); #N/A for a NaN (exponent all ones, fraction not zero).
Private Function CellValue(ByVal x As Double) As Variant
#If Win64 Then
    Dim v As DoubleValue, b As DoubleBits
    v.value = x
    LSet b = v
    If (b.bits And &H7FF0000000000000^) <> &H7FF0000000000000^ Then
        CellValue = x
    ElseIf (b.bits And &HFFFFFFFFFFFFF^) = 0 Then
        CellValue = CVErr(CELL_ERROR_NUM)
    Else
        CellValue = CVErr(CELL_ERROR_NA)
    End If
#Else
    CellValue = x  ' never reached: without 64-bit Office no routine is called
#End If
End Function

' One call of routine with the real inputs xin and the outputs yout (as many as it writes).
' Returns "" after a call that stored ISTAT 1, #VALUE! after one that stored another status,
' else the message for the cell.
Private Function CallRoutine(ByVal routine As String, ByRef xin() As Double, _
                             ByRef yout() As Double) As Variant
#If Win64 Then
    CallRoutine = Loaded()
    If CallRoutine <> "" Then Exit Function
    ' IIN(1) = NC = 4 components for the three mixture routines, IIN(2) = 2 the leading
    ' dimension of the parameter array for VK38IF_PUGISOW, which alone reads NOUT.
    Dim iin(0 To 1) As LongLong, nout As LongLong, ipxin(0 To 4) As LongLong
    Dim ipyout(0 To 0) As LongLong, istat As LongLong
    iin(0) = 4: iin(1) = 2
    nout = UBound(yout) - LBound(yout) + 1
    ipyout(0) = 1
    On Error GoTo Failed
    Select Case routine
    Case "VK38IF_PUAVMOLW"   ' z from position 3
        ipxin(0) = 3
        VK38IF_PUAVMOLW xin(0), iin(0), yout(0), nout, ipxin(0), ipyout(0), istat
    Case "VK38IF_PUGENTHM"   ' T at position 1, real input 2 never read, z from 3
        ipxin(0) = 1: ipxin(1) = 2: ipxin(2) = 3
        VK38IF_PUGENTHM xin(0), iin(0), yout(0), nout, ipxin(0), ipyout(0), istat
    Case "VK38IF_PUGVISC"    ' the same
        ipxin(0) = 1: ipxin(1) = 2: ipxin(2) = 3
        VK38IF_PUGVISC xin(0), iin(0), yout(0), nout, ipxin(0), ipyout(0), istat
    Case "VK38IF_PUGISOW"    ' w from position 1, the parameters from 5 (a1, b1, a2, b2);
                             ' real inputs 1, 2 and 5 never read
        ipxin(0) = 1: ipxin(1) = 1: ipxin(2) = 1: ipxin(3) = 5: ipxin(4) = 1
        VK38IF_PUGISOW xin(0), iin(0), yout(0), nout, ipxin(0), ipyout(0), istat, 0, 0, 0, 0
    End Select
    If istat <> 1 Then
        statusFailure = routine & " stored ISTAT " & istat
        CallRoutine = CVErr(CELL_ERROR_VALUE)
    Else
        CallRoutine = ""
    End If
    Exit Function
Failed:
    CallRoutine = CallFailed(routine)
#Else
    CallRoutine = Needs64BitOffice()
#End If
End Function

#If Win64 Then

' Loads vk38if.dll by its full path, once. The Declare statements above name the file alone;
' Windows then hands them the DLL already loaded under that name. Returns "" when it is
' loaded, else the message for the cell.
Private Function Loaded() As String
    If loadedFrom <> "" Then Exit Function
    Dim folder As String
    folder = VK38IF_FOLDER
    If folder = "" Then folder = ThisWorkbook.Path
    If folder = "" Then
        Loaded = "vk38if: this workbook is not saved yet, so it has no folder in which to look " & _
                 "for " & DLL_NAME & ": save it beside " & DLL_NAME & ", or set VK38IF_FOLDER " & _
                 "in the module vk38if"
        Exit Function
    End If
    If LCase$(Left$(folder, 8)) = "https://" Or LCase$(Left$(folder, 7)) = "http://" Then
        Loaded = "vk38if: this workbook's folder is the web address " & folder & " (OneDrive " & _
                 "or SharePoint), from which Windows loads no DLL: set VK38IF_FOLDER in the " & _
                 "module vk38if to a folder on this computer that holds " & DLL_NAME
        Exit Function
    End If
    If Right$(folder, 1) <> "\" Then folder = folder & "\"
    Dim path As String
    path = folder & DLL_NAME
    If LoadLibraryW(StrPtr(path)) = 0 Then
        Dim code As Long
        code = Err.LastDllError
        Loaded = "vk38if: cannot load " & path & ": " & SystemMessage(code) & " (Windows error " & _
                 code & ")" & LoadHint(code)
        Exit Function
    End If
    loadedFrom = path
End Function

' What to do about the usual reasons why LoadLibraryW fails.
Private Function LoadHint(ByVal code As Long) As String
    Select Case code
    Case 2, 3, 126  ' file not found, path not found, module not found
        LoadHint = ". Place " & DLL_NAME & " (from the bin folder of the vk38if archive) there, " & _
                   "or set VK38IF_FOLDER in the module vk38if to the folder that holds it"
    Case 193        ' not a valid Win32 application
        LoadHint = ". That file is not a 64-bit Windows DLL: take " & DLL_NAME & " from the " & _
                   "bin folder of the vk38if-...-win64.zip archive"
    Case 5          ' access denied
        LoadHint = ". Windows refused to read it: check the file's permissions"
    End Select
End Function

' Run-time errors of a call, after the DLL was loaded: 53 (file not found) and 48 (error in
' loading DLL) when the Declare statements found no DLL or another one; 453 (entry point not
' found) when the file named vk38if.dll lacks the routine.
Private Function CallFailed(ByVal routine As String) As String
    Select Case Err.Number
    Case 53, 48
        CallFailed = "vk38if: " & DLL_NAME & " not found or not loaded when " & routine & _
                     " was called (run-time error " & Err.Number & "), although " & loadedFrom & _
                     " was loaded: close Excel and open the workbook again"
    Case 453
        CallFailed = "vk38if: " & loadedFrom & " has no routine " & routine & " (run-time " & _
                     "error 453): the file named " & DLL_NAME & " there is another library, " & _
                     "or an older one; take vk38if.dll from the bin folder of the vk38if archive"
    Case Else
        CallFailed = "vk38if: " & routine & " in " & loadedFrom & " failed with run-time error " & _
                     Err.Number & ": " & Err.Description
    End Select
End Function

' Windows' own text for an error code, without its final line break.
Private Function SystemMessage(ByVal code As Long) As String
    Const FORMAT_MESSAGE_FROM_SYSTEM_IGNORE_INSERTS As Long = &H1200
    Dim buffer As String, n As Long
    buffer = String$(512, vbNullChar)
    n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM_IGNORE_INSERTS, 0, code, 0, StrPtr(buffer), 512, 0)
    SystemMessage = Left$(buffer, n)
    Do While Len(SystemMessage) > 0 And (Right$(SystemMessage, 1) = vbCr Or _
             Right$(SystemMessage, 1) = vbLf Or Right$(SystemMessage, 1) = ".")
        SystemMessage = Left$(SystemMessage, Len(SystemMessage) - 1)
    Loop
    If SystemMessage = "" Then SystemMessage = "no description"
End Function

#Else

Private Function Needs64BitOffice() As String
    Needs64BitOffice = "vk38if: " & DLL_NAME & " is a 64-bit DLL, which 32-bit Office cannot " & _
                       "load: it needs 64-bit Office (File > Account > About Excel says which)"
End Function

#End If
