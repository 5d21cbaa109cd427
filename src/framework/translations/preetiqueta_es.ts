<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edita</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>En&amp;contra</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Informacíon</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Si</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Pesquisa</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, "Ativo" ou "Inativo" !</source>
        <translation>Informe una de las situaciones, "Activo" o "Inactivo" !</translation>
    </message>
</context>
<context>
    <name>PrinterMessages</name>
    <message>
        <source>A impressora da porta %1 não pode imprimir: %2. Corrija e imprima a etiqueta novamente.</source>
        <translation>La impresora del puerto %1 no puede imprimir: %2. Corríjalo e imprima la etiqueta de nuevo.</translation>
    </message>
    <message>
        <source>A impressora da porta %1 não confirmou a etiqueta em %2 ms. Verifique se está ligada e recebendo dados e imprima a etiqueta novamente.</source>
        <translation>La impresora del puerto %1 no confirmó la etiqueta en %2 ms. Verifique que esté encendida y recibiendo datos e imprima la etiqueta de nuevo.</translation>
    </message>
    <message>
        <source>A impressora da porta %1 encerrou a conexão antes de confirmar a etiqueta. Imprima a etiqueta novamente.</source>
        <translation>La impresora del puerto %1 cerró la conexión antes de confirmar la etiqueta. Imprima la etiqueta de nuevo.</translation>
    </message>
    <message>
        <source>A conexão com a impressora da porta %1 caiu (%2) antes de confirmar a etiqueta. Imprima a etiqueta novamente.</source>
        <translation>La conexión con la impresora del puerto %1 se cayó (%2) antes de confirmar la etiqueta. Imprima la etiqueta de nuevo.</translation>
    </message>
    <message>
        <source>A impressora da porta %1 respondeu à consulta de estado (~HS) com um texto inválido (%2). Verifique se é uma impressora ZPL ou desligue a confirmação desta porta.</source>
        <translation>La impresora del puerto %1 respondió a la consulta de estado (~HS) con un texto inválido (%2). Verifique que sea una impresora ZPL o desactive la confirmación de este puerto.</translation>
    </message>
    <message>
        <source>Impressora %1 não encontrada na rede (%2).</source>
        <translation>Impresora %1 no encontrada en la red (%2).</translation>
    </message>
    <message>
        <source>Não foi possível conectar à impressora %1 (%2).</source>
        <translation>No fue posible conectar a la impresora %1 (%2).</translation>
    </message>
    <message>
        <source>A impressora da porta %1 parou de receber dados por %2 ms.</source>
        <translation>La impresora del puerto %1 dejó de recibir datos durante %2 ms.</translation>
    </message>
    <message>
        <source>Endereço de impressora inválido: %1 (use tcp://endereço[:porta]).</source>
        <translation>Dirección de impresora inválida: %1 (use tcp://dirección[:puerto]).</translation>
    </message>
    <message>
        <source>Não foi possível abrir "%1" (%2).</source>
        <translation>No fue posible abrir "%1" (%2).</translation>
    </message>
    <message>
        <source>Não foi possível gravar em "%1" (%2).</source>
        <translation>No fue posible escribir en "%1" (%2).</translation>
    </message>
    <message>
        <source>Não foi possível fechar "%1" (%2).</source>
        <translation>No fue posible cerrar "%1" (%2).</translation>
    </message>
    <message>
        <source>"%1" parou de receber dados por %2 ms.</source>
        <translation>"%1" dejó de recibir datos durante %2 ms.</translation>
    </message>
    <message>
        <source>A porta não é um dispositivo, uma impressora de rede nem um arquivo existente. Mapeie-a na seção [devices] do arquivo de configuração %1 (por exemplo LPT1=/dev/usb/lp0 ou LPT1=tcp://10.0.0.7:9100).</source>
        <translation>El puerto no es un dispositivo, una impresora de red ni un archivo existente. Asígnelo en la sección [devices] del archivo de configuración %1 (por ejemplo LPT1=/dev/usb/lp0 o LPT1=tcp://10.0.0.7:9100).</translation>
    </message>
    <message>
        <source>A impressora da porta %1 não imprimiu a etiqueta:&#xd;%2&#xd;&#xd;A fila desta porta está parada: as etiquetas seguintes aguardam. Abra a fila de impressão para repeti-las ou cancelá-las.</source>
        <translation>La impresora del puerto %1 no imprimió la etiqueta:&#xd;%2&#xd;&#xd;La cola de este puerto está detenida: las etiquetas siguientes esperan. Abra la cola de impresión para repetirlas o cancelarlas.</translation>
    </message>
    <message>
        <source>sem etiquetas (papel acabou)</source>
        <translation>sin etiquetas (se acabó el papel)</translation>
    </message>
    <message>
        <source>cabeça de impressão aberta</source>
        <translation>cabezal de impresión abierto</translation>
    </message>
    <message>
        <source>sem ribbon</source>
        <translation>sin cinta</translation>
    </message>
    <message>
        <source>em pausa</source>
        <translation>en pausa</translation>
    </message>
    <message>
        <source>memória de recepção cheia</source>
        <translation>memoria de recepción llena</translation>
    </message>
    <message>
        <source>temperatura abaixo do limite</source>
        <translation>temperatura por debajo del límite</translation>
    </message>
    <message>
        <source>temperatura acima do limite</source>
        <translation>temperatura por encima del límite</translation>
    </message>
    <message>
        <source>memória corrompida</source>
        <translation>memoria dañada</translation>
    </message>
</context>
</TS>
